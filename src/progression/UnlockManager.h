#pragma once
// Keeps the unlock points of the board and re-prices them all after a purchase.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <vector>

class UnlockSystem;

/// Registry of the level's unlock points.
class UnlockManager : public orbisk::Component {
public:
    /// The unlock manager of the current level.
    static inline orbisk::Ref<UnlockManager> instance;

    std::vector<orbisk::Ref<UnlockSystem>> UnlockSystems;

    /// Registers this unlock manager during the level wiring.
    void Init() { instance = this; }
    /// The points that were bought (not those open from the start), in list order.
    std::vector<UnlockSystem*> GetUnlockedOnes() const;
    /// Re-prices every point.
    void UpdateCostsAll();
};
