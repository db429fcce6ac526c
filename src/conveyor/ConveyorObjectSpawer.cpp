#include "conveyor/ConveyorObjectSpawer.h"

#include "conveyor/ConveyorObjectSpawnList.h"
#include "cref/Crefs.h"

#include <algorithm>

void ConveyorObjectSpawer::SpawnObject() {
    ++spawnedCount;
    // A rate of 0 never divides: no object is ever made.
    if (spawnRate == 0 || spawnedCount % spawnRate != 0) return;
    spawnedCount = 0;
    const int index = GetConveyorObjectToSpawn();
    if (index < 0 || !spawnPoint) return;
    orbisk::ObjectPool* pool = conveyorObjects[static_cast<std::size_t>(index)].Get();
    if (!pool) return;
    pool->Take(spawnPoint->Position()); // it falls onto a belt and is carried from there
    ++objectsMade_;
}

int ConveyorObjectSpawer::GetConveyorObjectToSpawn() const {
    const int unlocked = placementPointUnlockLevel ? placementPointUnlockLevel->Value() : 0;
    int index = 0;
    if (conveyorObjectSpawnList) {
        // The last entry met wins, sorted or not.
        const std::vector<int>& list = conveyorObjectSpawnList->CalculateList;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (unlocked >= list[i]) index = static_cast<int>(i);
    }
    const int count = static_cast<int>(conveyorObjects.size());
    return std::min(index, count - 1);
}
