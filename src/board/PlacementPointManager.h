#pragma once
// The registry of every slot of the board; it also owns the board save handler.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

/// Registry of the level's slots.
class PlacementPointManager : public orbisk::Component {
public:
    /// The slot registry of the current level.
    static inline orbisk::Ref<PlacementPointManager> instance;

    /// Registers this slot registry during the level wiring.
    void Init() { instance = this; }
};
