/*
 * Sets up the save handler, then the slots, and passes each slot's later save requests on to that
 * handler.
 */
#include "board/PlacementPointManager.h"

#include "board/BoardSaver.h"
#include "board/PlacementPoint.h"

void PlacementPointManager::Init() {
    instance = this;
    if (BoardSaver* handler = saveHandler.Get()) handler->Init();
    for (auto& ref : allPlacementPoints)
        if (PlacementPoint* slot = ref.Get()) slot->Init();
}

void PlacementPointManager::SetAutoID() {
    int id = 0;
    for (auto& ref : allPlacementPoints) {
        if (PlacementPoint* slot = ref.Get()) slot->SetID(id);
        // Missing slots still use up an id, keeping ids equal to list positions.
        ++id;
    }
}

void PlacementPointManager::SaveSlot(PlacementPoint& point) {
    if (BoardSaver* handler = saveHandler.Get()) handler->SavePlacementPoint(point);
}
