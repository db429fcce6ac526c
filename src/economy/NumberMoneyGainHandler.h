#pragma once
// The global pulse that all lines pay to: its phase advances every frame at
// the current speed, and a tap bounce halts it at phase zero until the
// bounce ends.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

/// Driver of the board's pulse.
class NumberMoneyGainHandler : public orbisk::Component {
public:
    /// The pulse handler of the current level.
    static inline orbisk::Ref<NumberMoneyGainHandler> instance;

    /// The pulse phase.
    float globalIncrease = 0;
    /// The last pulse value, in [0, 1].
    float temp = 0;
    /// The pulse runs while set.
    bool canUseTimer = true;

    /// Registers the pulse handler during the level wiring.
    void Init() { instance = this; }
    /// Stops the pulse at phase zero.
    void StopTimer() {
        globalIncrease = 0;
        canUseTimer = false;
    }
    /// Lets the pulse run on from where it stands.
    void ReEnableTimer() { canUseTimer = true; }
};
