/*
 * Turns payouts into dropped objects: SpawnObject counts the reports and, when one is due, checks
 * the limit, picks a template by unlock count and takes a copy from its pool.
 */
#include "conveyor/ConveyorObjectSpawer.h"

#include "conveyor/ConveyorObjectSpawnList.h"
#include "cref/Crefs.h"

#include <algorithm>

void ConveyorObjectSpawer::SpawnObject() {
    ++spawnedCount;
    // A rate of 0 never divides: no object is ever made.
    if (spawnRate == 0 || spawnedCount % spawnRate != 0) return;
    // Reset before the checks below, so a drop they prevent is skipped, not owed: the next is due
    // a full spawnRate payouts later.
    spawnedCount = 0;
    if (AtLimit()) return;
    const int index = GetConveyorObjectToSpawn();
    if (index < 0 || !spawnPoint) return;
    orbisk::ObjectPool* pool = conveyorObjects[static_cast<std::size_t>(index)].Get();
    if (!pool) return;
    pool->Take(spawnPoint->Position()); // it falls onto a belt and is carried from there
    ++objectsMade_;
}

std::size_t ConveyorObjectSpawer::LiveObjects() const {
    std::size_t live = 0;
    for (const orbisk::Ref<orbisk::ObjectPool>& pool : conveyorObjects)
        if (const orbisk::ObjectPool* p = pool.Get()) live += p->LiveCount();
    return live;
}

bool ConveyorObjectSpawer::AtLimit() const {
    return maxLiveObjects > 0 && LiveObjects() >= static_cast<std::size_t>(maxLiveObjects);
}

int ConveyorObjectSpawer::GetConveyorObjectToSpawn() const {
    const int unlocked = placementPointUnlockLevel ? placementPointUnlockLevel->Value() : 0;
    int index = 0;
    if (conveyorObjectSpawnList) {
        // The last entry met wins, sorted or not.
        const std::vector<int>& list = conveyorObjectSpawnList->CalculateList;
        // With thresholds 0, 5, 10 and 7 unlocked, index ends at 1.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (unlocked >= list[i]) index = static_cast<int>(i);
    }
    const int count = static_cast<int>(conveyorObjects.size());
    // A list longer than the templates settles on the last one; without templates this gives -1,
    // which SpawnObject turns away.
    return std::min(index, count - 1);
}
