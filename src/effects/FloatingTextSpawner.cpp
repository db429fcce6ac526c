/*
 * Turns a static request into a copy of the template that the engine's tweens move. Both full
 * spawn calls find the spawner through the shared instance, have MakeText place a copy, give it
 * its text and end action, and start a move whose completion calls FloatingText::Finish. Finish
 * destroys the copy, so a returned pointer must not be used after the move ends.
 */
#include "effects/FloatingTextSpawner.h"

#include "effects/FloatingText.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Tavel::Genericsystems {

void FloatingTextSpawner::OnDestroy() {
    // OnCreate of another spawner may have taken over the shared reference; then this one leaves
    // it alone.
    if (instance.Get() == this) instance = nullptr;
}

FloatingText* FloatingTextSpawner::MakeText(orbisk::Vec3 spawnPos) {
    if (!textTemplate) return nullptr;
    orbisk::SceneObject& copy = GetScene().Instantiate(textTemplate);
    copy.GetTransform().SetPosition(spawnPos);
    copy.GetTransform().SetRotation(orbisk::Quat::Identity());
    return copy.GetComponent<FloatingText>();
}

FloatingText* FloatingTextSpawner::SpawnFloatingText(orbisk::Vec3 spawnPos, orbisk::Vec3 target,
                                                     std::string_view text) {
    // White to white keeps the tint steady during the glide, and the unset callback leaves Finish
    // only the removal.
    return SpawnFloatingText(spawnPos, target, text, orbisk::Color::White(), orbisk::Color::White(),
                             kDefaultDuration, {});
}

FloatingText* FloatingTextSpawner::SpawnFloatingText(orbisk::Vec3 spawnPos, orbisk::Vec3 target,
                                                     std::string_view text, orbisk::Color c,
                                                     orbisk::Color targetColor, float duration,
                                                     const orbisk::Callback& endAction) {
    FloatingTextSpawner* self = instance.Get();
    if (!self) return nullptr;
    FloatingText* copy = self->MakeText(spawnPos);
    if (!copy) return nullptr;
    copy->Build(text, c, targetColor, duration);
    // Stored before the move exists, so Finish cannot run without it.
    copy->SetEndAction(endAction);
    self->GetEngine()
        .GetTweens()
        .Move(copy->GetTransform(), target, duration)
        .OnComplete(orbisk::Callback::Of<&FloatingText::Finish>(*copy));
    return copy;
}

FloatingText* FloatingTextSpawner::SpawnJumpingText(orbisk::Vec3 spawnPos, orbisk::Transform& target,
                                                    std::string_view text, orbisk::Color c, float jumpPower,
                                                    const orbisk::Callback& endAction) {
    FloatingTextSpawner* self = instance.Get();
    if (!self) return nullptr;
    FloatingText* copy = self->MakeText(spawnPos);
    if (!copy) return nullptr;
    copy->Build(text, c);
    copy->SetEndAction(endAction);
    // As a child of the target, the text ends at local zero, the target's origin, even if the
    // target moves during the jump.
    copy->GetTransform().SetParent(&target, true);
    self->GetEngine()
        .GetTweens()
        .LocalJump(copy->GetTransform(), {0, 0, 0}, jumpPower, 1, kJumpDuration)
        .OnComplete(orbisk::Callback::Of<&FloatingText::Finish>(*copy));
    return copy;
}

} // namespace Tavel::Genericsystems
