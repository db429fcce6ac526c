#pragma once
// The recording hand: a hand picture that follows the mouse and plays a
// press and a release animation, so a screen recording made with a mouse
// looks like a finger playing. Tab hides or shows the picture, F pins the
// hand where it is (and F again lets it follow).
//
// The hand is a UI element anchored at the lower-left corner of a
// screen-filling layer, so its local position is a point of its canvas; the
// pointer's screen pixels are turned into that canvas's units.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace orbisk {
class Animator;
class UiCanvas;
} // namespace orbisk

namespace Tavel::Genericsystems {

/// A hand that follows the pointer.
class AdsHandController : public orbisk::Component {
public:
    /// Share of the remaining way covered per frame while the pointer is held, and while it is not.
    static constexpr float kHeldFollow = 10.0f;
    static constexpr float kFreeFollow = 0.1f;
    /// The animation triggers of a press and of a release.
    static constexpr const char* kPressTrigger = "HStart";
    static constexpr const char* kReleaseTrigger = "HEnd";

    orbisk::Ref<orbisk::Animator> _animator;
    bool Followmouse = true;
    float followspeed = kHeldFollow;

    void OnCreate() override;
    void OnUpdate() override;

private:
    orbisk::UiCanvas* Canvas();

    orbisk::Ref<orbisk::UiCanvas> canvas_;
};

} // namespace Tavel::Genericsystems
