/*
 * Passes start, step and stop calls on to an IUnlocker found on another object, and swaps the
 * scene objects once that target reports itself unlocked. OnCreate must find the target first;
 * without one, Init and the steps do nothing. The target owns the unlocked state, which is asked
 * for anew at each call.
 */
#include "kit/Unlocker.h"

#include "kit/IUnlocker.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/TextLabel.h"

namespace Tavel::Genericsystems {

void Unlocker::OnCreate() {
    orbisk::SceneObject* holder = unlockControllerObject.Get();
    if (!holder) return;
    // The first component that implements IUnlocker wins; later ones are ignored.
    for (const auto& c : holder->Components())
        if (dynamic_cast<IUnlocker*>(c.get())) {
            _unlockObject = c.get();
            return;
        }
}

void Unlocker::OnStart() {
    if (autoInit) Init();
}

IUnlocker* Unlocker::Target() const { return dynamic_cast<IUnlocker*>(_unlockObject.Get()); }

void Unlocker::Init() {
    IUnlocker* target = Target();
    if (!target) return;
    // Exactly one of the two objects is left active: the unlocked look or this control.
    const bool unlocked = target->UnlockStateControl();
    if (orbisk::SceneObject* shown = hidingObject.Get()) shown->SetActive(unlocked);
    UpdateText();
    Owner().SetActive(!unlocked);
}

void Unlocker::UpdateText() {
    orbisk::TextLabel* label = unlockerText.Get();
    IUnlocker* target = Target();
    if (label && target) label->SetText(target->GetUnlockerText());
}

void Unlocker::StartUnlock() {
    IUnlocker* target = Target();
    if (!target || target->UnlockStateControl()) return;
    target->OnUnlockingStart();
    OnUnlockStart.Invoke();
}

void Unlocker::UnlockUpdate() {
    IUnlocker* target = Target();
    if (!target || target->UnlockStateControl()) return;
    target->UnlockUpdate();
    // The state was locked before this step, so the swap and the OnUnlock hook run only on the
    // step that opens the target.
    if (target->UnlockStateControl()) UnlockTargetObject();
}

void Unlocker::UnlockTargetObject() {
    if (orbisk::SceneObject* shown = hidingObject.Get()) shown->SetActive(true);
    Owner().SetActive(false);
    if (IUnlocker* target = Target()) target->OnUnlock();
    OnUnlock.Invoke();
}

void Unlocker::StopUnlock() {
    // Unlike start and step, stop is passed on even when the target is already unlocked.
    if (IUnlocker* target = Target()) target->OnUnlockingEnd();
    OnUnlockStop.Invoke();
}

std::span<const orbisk::Operation> Unlocker::Operations() const {
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&Unlocker::Init>("Init"),
        orbisk::Op<&Unlocker::StartUnlock>("StartUnlock"),
        orbisk::Op<&Unlocker::UnlockUpdate>("UnlockUpdate"),
        orbisk::Op<&Unlocker::StopUnlock>("StopUnlock"),
        orbisk::Op<&Unlocker::UpdateText>("UpdateText"),
    };
    return ops;
}

} // namespace Tavel::Genericsystems
