#pragma once
// An on/off switch of the settings panel, bound to a shared flag: a press
// flips the flag and saves it at once, and the switch always shows what the
// flag holds (a pill that is green with its knob right when on, grey with
// its knob left when off), whoever changed it.

#include "platform/math/Color.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

namespace Tavel::Cref {
class CrefBOOL;
}
namespace orbisk {
class UiImage;
}

/// A switch showing and flipping one shared flag.
class SettingSwitch : public orbisk::Component {
public:
    /// How far the knob travels from the middle, canvas units.
    static constexpr float kKnobTravel = 42;
    /// How long the knob takes to cross, seconds.
    static constexpr float kKnobSeconds = 0.12f;

    /// The flag; a switch without one shows "on" and does nothing.
    Tavel::Cref::CrefBOOL* setting = nullptr;
    orbisk::Ref<orbisk::UiImage> track;
    orbisk::TransformRef knob;
    orbisk::Color onColor{0.30f, 0.80f, 0.45f, 1};
    orbisk::Color offColor{0.42f, 0.45f, 0.52f, 1};

    /// What the flag holds.
    bool IsOn() const;
    /// Flips the flag and saves it.
    void Toggle();

    void OnStart() override;
    void OnUpdate() override;

private:
    void Show(bool snap);

    float knobAt_ = 0;
};
