#pragma once
// The merge board's level manager: wires the level's managers in a fixed
// order, so every manager finds the ones it needs already registered.

#include "core/LevelManager.h"

class PlayerController;
class PlacementPointManager;
class NumberManager;
class NumberTable;
class NumberMoneyGainHandler;
class LineManager;
class MergeHandler;
class UnlockManager;
class ConveyorManager;
class ClickSpeedHandler;

/// Level manager of the merge board.
class OrbiskLevelManager : public LevelManager {
public:
    PlayerController* playerController = nullptr;
    PlacementPointManager* placementPointManager = nullptr;
    NumberManager* numberManager = nullptr;
    NumberTable* numberTable = nullptr;
    NumberMoneyGainHandler* numberMoneyGainHandler = nullptr;
    LineManager* lineManager = nullptr;
    MergeHandler* mergeHandler = nullptr;
    UnlockManager* unlockManager = nullptr;
    ConveyorManager* conveyorManager = nullptr;
    ClickSpeedHandler* clickSpeedHandler = nullptr;

    /// Registers the level, then initialises its managers in wiring order.
    void InitLevel() override;
};
