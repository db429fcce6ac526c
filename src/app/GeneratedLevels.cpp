#include "app/GeneratedLevels.h"

#include "app/LevelBuilder.h"
#include "cref/Crefs.h"
#include "platform/engine/Engine.h"
#include "platform/storage/DataFolder.h"
#include "save/MainSaveLoad.h"

#include <cstdio>
#include <string>

namespace orbisk {

namespace {

// The marker of saves that belong to no level: every level index differs from it.
constexpr int kNoLevel = -1;

// The order the board save lists the slots in: line by line, then the tray (LevelBuilder's registry).
std::vector<int> SavedSlotOrder(const LevelDescription& level) {
    std::vector<int> ids;
    for (const LineDescription& line : level.lines)
        for (const SlotDescription& slot : line.slots) ids.push_back(slot.id);
    for (const SlotDescription& slot : level.tray) ids.push_back(slot.id);
    return ids;
}

} // namespace

const Template* GeneratedLevels::LevelAt(int levelIndex) {
    if (!data || !data->generated || levelIndex < data->generated->FirstIndex()) return nullptr;
    if (!made_ || madeIndex_ != levelIndex) {
        made_.reset();
        auto level = data->generated->Generate(levelIndex, data->assets, *data->brain);
        if (!level) {
            // The rules were checked at start on the boards they make, so this is not expected; the
            // game manager falls back to its own list rather than showing no board.
            if (!reported_)
                std::fprintf(stderr, "orbisk: %s (playing an earlier board instead)\n",
                             level.error().Message().c_str());
            reported_ = true;
            return nullptr;
        }
        slotIds_ = SavedSlotOrder(*level);
        made_ = MakeLevelTemplate(std::move(*level));
        madeIndex_ = levelIndex;
    }
    ForgetAnotherBoardsSave(levelIndex);
    return &*made_;
}

void GeneratedLevels::ForgetAnotherBoardsSave(int levelIndex) {
    Tavel::Cref::CrefINT* savesOf = data->levelSaves.savesOfLevel;
    DataFolder* folder = GetEngine().GetDataFolder();
    // Saves of another level are reset anyway, and without a marker nothing can reset them.
    if (!savesOf || savesOf->Value() != levelIndex || !folder) return;
    MainSaveLoad::Load(*folder);
    if (!MainSaveLoad::instance) return;
    const auto& saved = MainSaveLoad::instance->SavedPlacementReferences;
    // A record shorter than the board is one the handler completes (a tray grown by a slot, say);
    // an entry naming another slot than the one at its place, or one past the board, is not.
    bool fits = saved.Count() <= slotIds_.size();
    for (std::size_t i = 0; fits && i < saved.Count(); ++i) fits = !saved[i] || saved[i]->ID == slotIds_[i];
    if (fits) return;
    folder->Report("MainSaveLoad.dat", "it holds another board than level " + std::to_string(levelIndex + 1) +
                                           "'s; the level starts afresh");
    savesOf->SetValue(kNoLevel);
}

} // namespace orbisk
