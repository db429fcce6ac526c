#pragma once
// The tap side of the pulse: every press hides the tap hint.

#include "platform/scene/Component.h"

namespace Tavel::Cref {
class CrefFLOAT;
}

/// Reacts to presses.
class TapTapSpeedHandler : public orbisk::Component {
public:
    Tavel::Cref::CrefFLOAT* currentSpeed = nullptr;
    Tavel::Cref::CrefFLOAT* defaultSpeed = nullptr;
    float tempChecker = 0;

    /// Hides the tap hint (it comes back 3 s after the last press).
    void CallRevealUI();
    void IncreaseSpeed() { CallRevealUI(); }
    /// Lets the current speed fall back toward the default at 5 per second.
    void DecreaseSpeed();
    /// Three times the default speed.
    float MaxSpeed() const;
};
