#pragma once
// The decorative conveyor belts and their depots.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

/// Owner of the level's conveyors.
class ConveyorManager : public orbisk::Component {
public:
    /// The conveyor manager of the current level.
    static inline orbisk::Ref<ConveyorManager> instance;

    /// Registers this conveyor manager during the level wiring.
    void Init() { instance = this; }
};
