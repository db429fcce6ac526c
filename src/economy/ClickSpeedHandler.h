#pragma once
// How fast a tap bounce plays: the tap duration follows the current tap speed.

#include "board/TapTiming.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

namespace Tavel::Cref {
class CrefFLOAT;
}

/// Keeper of the tap speed.
class ClickSpeedHandler : public TapTiming {
public:
    /// The tap speed handler of the current level.
    static inline orbisk::Ref<ClickSpeedHandler> instance;

    Tavel::Cref::CrefFLOAT* defaultSpeed = nullptr;
    Tavel::Cref::CrefFLOAT* currentSpeed = nullptr;

    /// Registers the handler and sets the tap speed to its default.
    void Init();
    /// Tap speed back to the default.
    void UpdateSpeed();
    /// Tap duration in seconds: 0.5 / tap speed, kept within [0.01, 1].
    float GetClickSpeed() const override;
};
