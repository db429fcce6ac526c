#pragma once
// The tap side of the pulse: every press hides the tap hint.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace Tavel::Cref {
class CrefFLOAT;
}
class UI_TapToSpeedUp;

/// Reacts to presses.
class TapTapSpeedHandler : public orbisk::Component {
public:
    Tavel::Cref::CrefFLOAT* currentSpeed = nullptr;
    Tavel::Cref::CrefFLOAT* defaultSpeed = nullptr;
    float tempChecker = 0;
    /// The "TAP TO SPEED UP" hint of the game's UI (handed in by the level builder).
    orbisk::Ref<UI_TapToSpeedUp> tapHint;

    /// Hides the tap hint (it comes back 3 s after the last press).
    void CallRevealUI();
    void IncreaseSpeed() { CallRevealUI(); }
    /// Lets the current speed fall back toward the default at 5 per second.
    void DecreaseSpeed();
    /// Three times the default speed.
    float MaxSpeed() const;
};
