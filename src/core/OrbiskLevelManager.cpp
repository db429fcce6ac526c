#include "core/OrbiskLevelManager.h"

#include "board/LineManager.h"
#include "board/PlacementPointManager.h"
#include "conveyor/ConveyorManager.h"
#include "economy/ClickSpeedHandler.h"
#include "economy/NumberMoneyGainHandler.h"
#include "input/PlayerController.h"
#include "numbers/MergeHandler.h"
#include "numbers/NumberManager.h"
#include "numbers/NumberTable.h"
#include "progression/UnlockManager.h"

void OrbiskLevelManager::InitLevel() {
    // The order matters: the slot registry reads the board save and sets up
    // the locks, which needs the unlock manager and the number manager.
    LevelManager::instance = this;
    if (playerController) playerController->Init();
    if (unlockManager) unlockManager->Init();
    if (numberMoneyGainHandler) numberMoneyGainHandler->Init();
    if (numberManager) numberManager->Init();
    // Setting the slots up opens the slots that start unlocked; price the locks once afterwards.
    if (unlockManager) unlockManager->HoldRepricing();
    if (placementPointManager) placementPointManager->Init();
    if (unlockManager) unlockManager->ReleaseRepricing();
    if (lineManager) lineManager->Init();
    if (numberTable) numberTable->Init();
    if (mergeHandler) mergeHandler->Init();
    if (conveyorManager) conveyorManager->Init();
    if (clickSpeedHandler) clickSpeedHandler->Init();
}
