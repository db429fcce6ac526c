#include "core/LevelSaves.h"

#include "cref/CrefBrain.h"
#include "cref/Crefs.h"
#include "economy/MoneyCommit.h"
#include "economy/MoneyComponent.h"
#include "platform/storage/RecordFile.h"
#include "save/MainSaveLoad.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr std::string_view kLeftUndone = "the change it held is left undone";

template<class Kind>
Kind* Named(const Tavel::Cref::CrefBrain& crefs, const std::optional<std::string>& id, bool& missing) {
    if (!id) return nullptr;
    auto* found = dynamic_cast<Kind*>(crefs.Find(*id));
    if (!found) missing = true;
    return found;
}

void MarkDone(orbisk::DataFolder& folder) {
    orbisk::WriteRecordFile<MoneyCommitCodec>(folder, MoneyCommit::kFileName, MoneyCommit{});
}

// The board save's entry of slot `id`, or null.
std::optional<MainSaveLoad::PlacementReferences>* EntryOf(std::int32_t id) {
    if (!MainSaveLoad::instance) return nullptr;
    auto& saved = MainSaveLoad::instance->SavedPlacementReferences;
    for (std::size_t i = 0; !saved.IsNull() && i < saved.Count(); ++i)
        if (saved[i] && saved[i]->ID == id) return &saved[i];
    return nullptr;
}

// The board save with what the change gives on the board: the slot bought open, the piece bought on
// its tray slot. False when the board has no such slot (nothing is written then).
bool GiveBoardGoods(orbisk::DataFolder& folder, const MoneyCommit& change) {
    if (change.slot < 0 && change.pieceSlot < 0) return true;
    MainSaveLoad::Load(folder);
    auto* bought = change.slot >= 0 ? EntryOf(change.slot) : nullptr;
    auto* tray = change.pieceSlot >= 0 ? EntryOf(change.pieceSlot) : nullptr;
    if ((change.slot >= 0 && !bought) || (change.pieceSlot >= 0 && !tray)) return false;
    bool changed = false;
    if (bought && !(*bought)->isUnlocked) {
        (*bought)->isUnlocked = true;
        changed = true;
    }
    // A piece already there is this one, saved before the kill.
    if (tray && !(*tray)->isFull) {
        (*tray)->isFull = true;
        (*tray)->level = change.pieceLevel;
        changed = true;
    }
    if (changed) MainSaveLoad::Save(folder);
    return true;
}

} // namespace

bool LevelSaves::PrepareFor(int levelIndex, orbisk::DataFolder* folder) {
    if (!savesOfLevel || savesOfLevel->Value() == levelIndex) return false;
    // A change of the old level left pending has nothing to finish on the new one.
    if (folder && folder->FileExists(MoneyCommit::kFileName)) MarkDone(*folder);
    for (Tavel::Cref::CrefBase* cref : freshEachLevel) {
        if (!cref) continue;
        cref->ResetDefaultValue();
        cref->SaveValue();
    }
    // An empty board record: the new level's save handler writes its first board save over it.
    MainSaveLoad::instance = std::make_unique<MainSaveLoad>();
    if (folder) MainSaveLoad::Save(*folder);
    // Last: until this is saved, a restart finds the saves unmarked and resets them again.
    savesOfLevel->SetValue(levelIndex);
    savesOfLevel->SaveValue();
    return true;
}

bool LevelSaves::FinishPendingChange(orbisk::DataFolder* folder, const Tavel::Cref::CrefBrain& crefs) {
    using namespace Tavel::Cref;
    if (!folder) return false;
    const std::optional<MoneyCommit> change =
        orbisk::ReadRecordFile<MoneyCommitCodec>(*folder, MoneyCommit::kFileName, kLeftUndone);
    if (!change || !change->pending) return false;
    bool missing = false;
    auto* money = Named<CrefDOUBLE>(crefs, change->moneyId, missing);
    auto* moneyReal = Named<CrefULONG>(crefs, change->moneyRealId, missing);
    auto* earnings = Named<CrefDOUBLE>(crefs, change->earningsId, missing);
    auto* rank = Named<CrefINT>(crefs, change->rankId, missing);
    auto* lastSeen = Named<CrefLONG>(crefs, change->lastSeenId, missing);
    // The slot first: a change whose goods cannot be given takes no money either.
    if (!missing && !GiveBoardGoods(*folder, *change)) missing = true;
    if (missing || !money) {
        folder->Report(MoneyCommit::kFileName,
                       "the pending change names a value or slot this game does not have; " +
                           std::string(kLeftUndone));
        MarkDone(*folder);
        return false;
    }
    if (rank) {
        rank->SetValue(change->rank);
        rank->SaveValue();
    }
    // The paid-up-to time never goes back (a clock that did must not reopen time already paid).
    if (lastSeen) {
        lastSeen->SetValue(std::max(lastSeen->Value(), change->lastSeen));
        lastSeen->SaveValue();
    }
    money->SetValue(change->money);
    money->SaveValue();
    if (moneyReal) {
        moneyReal->SetValue(MoneyComponent::WholeMoney(change->money));
        moneyReal->SaveValue();
    }
    if (earnings) {
        earnings->SetValue(change->earnings);
        earnings->SaveValue();
    }
    MarkDone(*folder);
    return true;
}
