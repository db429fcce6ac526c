#pragma once
// A staged unlock control: it drives any object that implements IUnlocker
// through start, steps and stop, shows the object's text, and once the
// object is open it swaps itself for the object's unlocked look. Input or
// authored hooks of the using level call StartUnlock, UnlockUpdate and
// StopUnlock.

#include "platform/events/EventHook.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace orbisk {
class SceneObject;
class TextLabel;
} // namespace orbisk

namespace Tavel::Genericsystems {

class IUnlocker;

/// Drives an IUnlocker.
class Unlocker : public orbisk::Component {
public:
    /// Run Init when first active.
    bool autoInit = false;
    /// The object carrying the IUnlocker implementation.
    orbisk::Ref<orbisk::SceneObject> unlockControllerObject;
    orbisk::Ref<orbisk::TextLabel> unlockerText;
    /// Shown once the object is unlocked, hidden before.
    orbisk::Ref<orbisk::SceneObject> hidingObject;
    orbisk::EventHook OnUnlock;
    orbisk::EventHook OnUnlockStart;
    orbisk::EventHook OnUnlockStop;

    void Init();
    void StartUnlock();
    void UnlockUpdate();
    void StopUnlock();
    void UpdateText();
    void UnlockTargetObject();

    void OnCreate() override;
    void OnStart() override;
    std::span<const orbisk::Operation> Operations() const override;

private:
    IUnlocker* Target() const;

    // The implementation's component: the IUnlocker is read through it, so it can never dangle.
    orbisk::Ref<orbisk::Component> _unlockObject;
};

} // namespace Tavel::Genericsystems
