#include "save/PlacementPointSaveHandler.h"

#include "board/LineManager.h"
#include "board/PlacementPoint.h"
#include "platform/engine/Engine.h"
#include "platform/storage/DataFolder.h"
#include "progression/UnlockManager.h"
#include "save/MainSaveLoad.h"

namespace {

MainSaveLoad::PlacementReferences EntryFor(const PlacementPoint& slot) {
    return {slot.IsFull(), slot.GetLevel(), slot.GetUnlocked(), slot.ID()};
}

} // namespace

void PlacementPointSaveHandler::Init() {
    if (orbisk::DataFolder* folder = GetEngine().GetDataFolder())
        MainSaveLoad::Load(*folder);
    else
        MainSaveLoad::instance =
            std::make_unique<MainSaveLoad>(); // a run without a data folder keeps the board in memory
}

void PlacementPointSaveHandler::Write() {
    if (orbisk::DataFolder* folder = GetEngine().GetDataFolder()) MainSaveLoad::Save(*folder, writer_);
}

void PlacementPointSaveHandler::OnStart() {
    if (!MainSaveLoad::instance) MainSaveLoad::instance = std::make_unique<MainSaveLoad>();
    auto& saved = MainSaveLoad::instance->SavedPlacementReferences;
    if (saved.IsNull() || saved.Count() == 0) {
        SaveFirstData();
        if (UnlockManager* locks = UnlockManager::instance.Get()) locks->CountPurchasesFromBoard();
    } else {
        // Entries match slots by position. A record shorter than the slot list
        // (an older board, a hand-edited file) restores what it has; the other
        // slots keep their authored state and get entries of their own, so
        // their changes are saved from now on. A null entry is treated the same.
        bool appended = false;
        int renamed = 0;
        // A restore opens many locks in a row: price them once, when it is done.
        UnlockManager* locks = UnlockManager::instance.Get();
        if (locks) locks->HoldRepricing();
        for (std::size_t i = 0; i < placementPoints.size(); ++i) {
            PlacementPoint* slot = placementPoints[i].Get();
            if (!slot) continue;
            if (i < saved.Count() && saved[i]) {
                MainSaveLoad::PlacementReferences& entry = *saved[i];
                const SlotSave state{entry.isFull, entry.level, entry.isUnlocked, entry.ID};
                slot->LoadSave(&state);
                // The entry at a slot's position is that slot's, whatever id it carries.
                if (entry.ID != slot->ID()) {
                    entry.ID = slot->ID();
                    ++renamed;
                    appended = true;
                }
                continue;
            }
            if (i < saved.Count())
                saved.Set(i, EntryFor(*slot));
            else
                saved.Add(EntryFor(*slot));
            appended = true;
        }
        if (locks) {
            locks->CountPurchasesFromBoard();
            locks->ReleaseRepricing();
        }
        if (renamed > 0)
            if (orbisk::DataFolder* folder = GetEngine().GetDataFolder())
                folder->Report("MainSaveLoad.dat", std::to_string(renamed) +
                                                       " entries named other slots than the ones at their "
                                                       "positions; each now names its slot");
        if (appended) Write();
        Invoke<&PlacementPointSaveHandler::CallColorCheck>(0.1f);
    }
    isStart = true;
}

void PlacementPointSaveHandler::SaveFirstData() {
    if (!MainSaveLoad::instance) MainSaveLoad::instance = std::make_unique<MainSaveLoad>();
    auto& saved = MainSaveLoad::instance->SavedPlacementReferences;
    saved = SavedList<MainSaveLoad::PlacementReferences>();
    for (auto& ref : placementPoints)
        if (PlacementPoint* slot = ref.Get()) saved.Add(EntryFor(*slot));
    Write();
}

void PlacementPointSaveHandler::SavePlacementPoint(PlacementPoint& slot) {
    if (!isStart || !MainSaveLoad::instance) return;
    auto& saved = MainSaveLoad::instance->SavedPlacementReferences;
    const std::size_t n = std::min(placementPoints.size(), saved.Count());
    for (std::size_t i = 0; i < n; ++i) {
        if (!saved[i] || saved[i]->ID != slot.ID()) continue;
        saved[i]->level = slot.GetLevel();
        saved[i]->isFull = slot.IsFull();
        saved[i]->isUnlocked = slot.GetUnlocked();
        Write();
        return;
    }
}

void PlacementPointSaveHandler::SaveEverythingInHere() {
    for (auto& ref : placementPoints)
        if (PlacementPoint* slot = ref.Get()) SavePlacementPoint(*slot);
}

void PlacementPointSaveHandler::CallColorCheck() {
    if (LineManager* lines = LineManager::instance.Get()) lines->RunBoardRefresh();
}

std::span<const orbisk::Operation> PlacementPointSaveHandler::Operations() const {
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&PlacementPointSaveHandler::SaveEverythingInHere>("SaveEverythingInHere"),
        orbisk::Op<&PlacementPointSaveHandler::CallColorCheck>("CallColorCheck"),
    };
    return ops;
}
