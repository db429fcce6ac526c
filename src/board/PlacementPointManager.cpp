#include "board/PlacementPointManager.h"

#include "board/PlacementPoint.h"
#include "save/PlacementPointSaveHandler.h"

void PlacementPointManager::Init() {
    instance = this;
    if (PlacementPointSaveHandler* handler = saveHandler.Get()) handler->Init();
    for (auto& ref : allPlacementPoints)
        if (PlacementPoint* slot = ref.Get()) slot->Init();
}

void PlacementPointManager::SetAutoID() {
    int id = 0;
    for (auto& ref : allPlacementPoints) {
        if (PlacementPoint* slot = ref.Get()) slot->SetID(id);
        ++id;
    }
}

void PlacementPointManager::SaveSlot(PlacementPoint& point) {
    if (PlacementPointSaveHandler* handler = saveHandler.Get()) handler->SavePlacementPoint(point);
}
