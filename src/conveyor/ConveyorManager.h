#pragma once
// The hub of the level's production line: the belts, the object spawner and
// the depot cycle. None of it feeds back into the economy; it only shows
// production, reacting to payouts and taps.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <vector>

class Conveyor;
class ConveyorObjectSpawer;
class ObjectDepotManager;

/// Owner of the level's conveyors.
class ConveyorManager : public orbisk::Component {
public:
    /// The conveyor manager of the current level.
    static inline orbisk::Ref<ConveyorManager> instance;

    // Authored.
    std::vector<orbisk::Ref<Conveyor>> conveyors;
    orbisk::Ref<ConveyorObjectSpawer> conveyorObjectSpawer;
    orbisk::Ref<ObjectDepotManager> objectDepotManager;

    /// Registers this conveyor manager during the level wiring and sends the first depot in.
    void Init();
    /// A tap: every belt speeds up, in list order.
    void SpeedUpConveyors();
    /// Reports one payout to the spawner.
    void SpawnObject();
};
