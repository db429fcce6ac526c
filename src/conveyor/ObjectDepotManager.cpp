/*
 * Keeps the depot cycle going: Init sends the first cart in, and each cart calls SpawnNewDepot as
 * it drives out.
 */
#include "conveyor/ObjectDepotManager.h"

#include "conveyor/ConveyorObjectSpawer.h"
#include "conveyor/ObjectDepot.h"

void ObjectDepotManager::Init() {
    // Set before the first cart is taken, because MoveToTarget looks up its destination through
    // instance.
    instance = this;
    SpawnNewDepot();
}

void ObjectDepotManager::SpawnNewDepot() {
    orbisk::ObjectPool* pool = objectDepot.Get();
    if (!pool || !start) return;
    orbisk::SceneObject& cart = pool->Take(start->Position());
    ++depotsMade_;
    if (ObjectDepot* depot = cart.GetComponent<ObjectDepot>()) depot->MoveToTarget();
}

bool ObjectDepotManager::LineIsFull() const {
    const ConveyorObjectSpawer* feed = spawner.Get();
    return feed && feed->AtLimit();
}
