#pragma once
// Makes the production line's objects: every payout of every line is
// reported here, and every `spawnRate` reports one object drops at the spawn
// point. Which object depends on how far the board has been unlocked, so
// the line's output grows richer with the board.

#include "board/PayoutReport.h"
#include "platform/object/Object.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/TransformRef.h"

#include <vector>

namespace Tavel::Cref {
class CrefINT;
}
class ConveyorObjectSpawnList;

/// Drops one object per `spawnRate` payouts.
class ConveyorObjectSpawer : public PayoutReport {
public:
    // Authored.
    /// The object templates, indexed like the spawn list's CalculateList (each a pool of copies).
    std::vector<orbisk::Ref<orbisk::ObjectPool>> conveyorObjects;
    orbisk::TransformRef spawnPoint;
    const ConveyorObjectSpawnList* conveyorObjectSpawnList = nullptr;
    /// How far the board has been unlocked (the count slot purchases raise).
    Tavel::Cref::CrefINT* placementPointUnlockLevel = nullptr;
    /// One object per this many payouts; 0 makes none.
    int spawnRate = 1;
    /// While this many objects are about (all templates together), a due object is not made, so a
    /// busy board cannot bury the line faster than the carts take it away; 0: no limit.
    int maxLiveObjects = 0;

    /// Payouts counted since the last object.
    int SpawnedCount() const { return spawnedCount; }
    /// Objects made so far (for the state dump).
    int ObjectsMade() const { return objectsMade_; }

    /// Counts one payout; drops an object on every `spawnRate`-th.
    void SpawnObject() override;
    /// Index into `conveyorObjects` of the template the board's unlock count selects.
    int GetConveyorObjectToSpawn() const;
    /// Objects of every template now about.
    std::size_t LiveObjects() const;
    /// True while as many objects are about as the limit allows (never without a limit).
    bool AtLimit() const;

private:
    int spawnedCount = 0;
    int objectsMade_ = 0;
};
