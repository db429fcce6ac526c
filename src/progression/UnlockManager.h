#pragma once
// Keeps the unlock points of the board: purchases, prices and lock chains.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

/// Registry of the level's unlock points.
class UnlockManager : public orbisk::Component {
public:
    /// The unlock manager of the current level.
    static inline orbisk::Ref<UnlockManager> instance;

    /// Registers this unlock manager during the level wiring.
    void Init() { instance = this; }
};
