/*
 * Moves a UI picture toward the pointer each frame and maps input to animator triggers and two
 * toggles. OnUpdate handles the keys and triggers before the follow step, so they keep working
 * while the hand is pinned. The pointer is converted to canvas units first, because the goal is
 * compared with the hand's local position.
 */
#include "effects/AdsHandController.h"

#include "platform/engine/Engine.h"
#include "platform/render/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiCanvas.h"

#include <algorithm>

namespace Tavel::Genericsystems {

using orbisk::Key;

void AdsHandController::OnCreate() { _animator = Owner().GetComponent<orbisk::Animator>(); }

orbisk::UiCanvas* AdsHandController::Canvas() {
    // The nearest canvas among the ancestors is kept once found; a search that finds none is
    // repeated at the next call.
    if (canvas_) return canvas_.Get();
    for (orbisk::Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* c = t->Object().GetComponent<orbisk::UiCanvas>()) {
            canvas_ = c;
            break;
        }
    return canvas_.Get();
}

void AdsHandController::OnUpdate() {
    const orbisk::Input& input = GetEngine().GetInput();
    orbisk::Transform& t = GetTransform();
    if (input.KeyWentDown(Key::Tab) && t.ChildCount() > 0) {
        orbisk::SceneObject& picture = t.Child(0).Object();
        picture.SetActive(!picture.ActiveSelf());
    }
    if (orbisk::Animator* animator = _animator.Get()) {
        if (input.PointerWentDown()) animator->SetTrigger(kPressTrigger);
        if (input.PointerWentUp()) animator->SetTrigger(kReleaseTrigger);
    }
    if (input.KeyWentDown(Key::F)) Followmouse = !Followmouse;
    followspeed = input.PointerHeld() ? kHeldFollow : kFreeFollow;
    if (!Followmouse) return;
    orbisk::Vec2 pointer = input.PointerPosition();
    if (orbisk::UiCanvas* canvas = Canvas()) pointer = canvas->ScreenToCanvas(pointer);
    const orbisk::Vec3 at = t.LocalPosition();
    const orbisk::Vec3 goal{pointer.x, pointer.y, 0};
    // The held factor of 10 is clamped to 1, so a held hand lands on the pointer at once. The free
    // factor of 0.1 covers a tenth of the gap per frame: from 0 toward 100 it reaches 10, then 19.
    // Frame time plays no part, so the glide is quicker at higher frame rates.
    t.SetLocalPosition(at + (goal - at) * std::clamp(followspeed, 0.0f, 1.0f));
}

} // namespace Tavel::Genericsystems
