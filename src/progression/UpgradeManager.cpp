/*
 * Fades the panel's group between alpha 0 and 1, with one tween handle shared by both directions
 * so that a new request cancels the running one. The object is activated before a fade in and
 * deactivated once a fade out has ended, so it is active while its alpha moves.
 */
#include "progression/UpgradeManager.h"

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiGroup.h"

void UpgradeManager::OpenUI() {
    orbisk::UiGroup* group = _canvasGroup.Get();
    if (!group) return;
    // A close still fading would hide the panel after this open; the later wish wins.
    fade.Kill();
    group->Owner().SetActive(true);
    fade = GetEngine()
               .GetTweens()
               .Fade(*group, 1.0f, kFadeTime)
               .OnComplete(orbisk::Callback::Of<&UpgradeManager::Opened>(*this));
}

void UpgradeManager::CloseUI() {
    orbisk::UiGroup* group = _canvasGroup.Get();
    if (!group) return;
    // An open still running would otherwise drive the same alpha as this fade.
    fade.Kill();
    fade = GetEngine()
               .GetTweens()
               .Fade(*group, 0.0f, kFadeTime)
               .OnComplete(orbisk::Callback::Of<&UpgradeManager::Closed>(*this));
}

void UpgradeManager::Opened() {
    // The reference is resolved again when the fade ends; without a group there is nothing to
    // finish.
    if (orbisk::UiGroup* group = _canvasGroup.Get()) group->SetAlpha(1);
}

void UpgradeManager::Closed() {
    orbisk::UiGroup* group = _canvasGroup.Get();
    if (!group) return;
    group->SetAlpha(0);
    group->Owner().SetActive(false);
}

std::span<const orbisk::Operation> UpgradeManager::Operations() const {
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&UpgradeManager::OpenUI>("OpenUI"),
        orbisk::Op<&UpgradeManager::CloseUI>("CloseUI"),
    };
    return ops;
}
