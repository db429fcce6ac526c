#pragma once
// The global pulse that makes every line pay out; its speed comes from the speed upgrade.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

/// Driver of the board's pulse.
class NumberMoneyGainHandler : public orbisk::Component {
public:
    /// The pulse handler of the current level.
    static inline orbisk::Ref<NumberMoneyGainHandler> instance;

    /// Registers this pulse handler during the level wiring.
    void Init() { instance = this; }
};
