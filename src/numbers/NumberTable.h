#pragma once
// The spawn tray below the board. Each SpawnNewNumber puts one new piece,
// of a level drawn from the list that the board's unlocked width selects,
// into the first free tray slot. The shared flag `canAdd` is true exactly
// while a tray slot is free.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Tavel::Cref {
class CrefBOOL;
class CrefINT;
} // namespace Tavel::Cref
class Number;
class NumberTableSpawnList;
class PlacementPoint;

/// The spawn tray of the level.
class NumberTable : public orbisk::Component {
public:
    const ::NumberTableSpawnList* NumberTableSpawnList = nullptr;
    /// The tray slots, in fill order.
    std::vector<orbisk::Ref<PlacementPoint>> spawnPoints;
    Tavel::Cref::CrefINT* currentLevel = nullptr;
    orbisk::TransformRef spawnPoint;
    orbisk::TransformRef removePoint;
    Tavel::Cref::CrefBOOL* canAdd = nullptr;
    Tavel::Cref::CrefBOOL* tutorial = nullptr;
    std::vector<orbisk::Ref<Number>> spawnedNumbers;

    /// Level wiring: hooks the tray slots (and opens the tray during the tutorial).
    void Init();
    /// Where the next new piece goes and of which level.
    struct SpawnPlan {
        PlacementPoint* slot = nullptr;
        int level = 0;
    };
    /// Draws the next new piece now, so that a purchase can commit it before it is placed; the next
    /// SpawnNewNumber places that piece. None while the tray is full or has no spawn list.
    std::optional<SpawnPlan> PlanSpawn();
    /// Puts one new piece on the tray (the one planned, if any), unless it is full.
    void SpawnNewNumber();
    /// The lowest and highest level a new piece may have now; none without a spawn list.
    std::optional<std::pair<int, int>> LevelRange() const;
    bool IsAllPointsFull() const;
    PlacementPoint* GetFirstEmptyPoint() const;
    /// Brings `canAdd` in line with the tray, writing it only when it changes.
    void CheckIfFull();
    void RemoveAllSpawnedGears();
    void RemoveFromSpawnGearsListWithDestroy(Number* toRemove);
    void RemoveFromSpawnGearsList(Number* toRemove);

    void OnStart() override;
    std::span<const orbisk::Operation> Operations() const override;

private:
    /// The levels a new piece is drawn from: the list the board's unlocked width selects.
    const std::vector<int>* CurrentSpawnList() const;
    std::optional<int> DrawLevel();

    std::optional<int> plannedLevel_;
};
