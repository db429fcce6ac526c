/*
 * Passes taps on to the belts and payouts on to the spawner. References are resolved and checked
 * at each call, so a missing part is simply skipped.
 */
#include "conveyor/ConveyorManager.h"

#include "conveyor/Conveyor.h"
#include "conveyor/ConveyorObjectSpawer.h"
#include "conveyor/ObjectDepotManager.h"

void ConveyorManager::Init() {
    instance = this;
    if (ObjectDepotManager* depots = objectDepotManager.Get()) depots->Init();
}

void ConveyorManager::SpeedUpConveyors() {
    for (const orbisk::Ref<Conveyor>& belt : conveyors)
        if (Conveyor* c = belt.Get()) c->IncreaseSpeed();
}

void ConveyorManager::SpawnObject() {
    if (ConveyorObjectSpawer* spawner = conveyorObjectSpawer.Get()) spawner->SpawnObject();
}
