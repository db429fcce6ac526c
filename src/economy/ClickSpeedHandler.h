#pragma once
// How fast a tap bounce plays; taps speed the board up.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

/// Keeper of the tap speed.
class ClickSpeedHandler : public orbisk::Component {
public:
    /// The tap speed handler of the current level.
    static inline orbisk::Ref<ClickSpeedHandler> instance;

    /// Registers this tap speed handler during the level wiring.
    void Init() { instance = this; }
};
