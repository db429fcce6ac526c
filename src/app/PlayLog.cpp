/*
 * Finds purchases by comparing the board after each frame with a stored baseline, since nothing
 * here is told of a purchase directly. AfterFrame first checks whether the slot manager or a level
 * index has changed; if so, TakeNoteOfLevel stores a new baseline and that frame logs nothing.
 * Otherwise opened slots, risen ranks and a completed board are appended with the clock's time,
 * and the baseline moves along so that none is logged twice. Json only reads the two lists.
 */
#include "app/PlayLog.h"

#include "app/GameData.h"
#include "board/PlacementPoint.h"
#include "board/PlacementPointManager.h"
#include "core/UI_LevelComplete.h"
#include "cref/Crefs.h"
#include "platform/engine/Engine.h"
#include "progression/UpgradeCard.h"
#include "progression/UpgradeCardAdd.h"

#include <algorithm>

namespace orbisk {

namespace {

// Room made up front: more purchases than a few hours of any player's make, and the levels of a session.
constexpr std::size_t kPurchasesAhead = 4096;
constexpr std::size_t kLevelsAhead = 64;

} // namespace

PlayLog::PlayLog() {
    purchases_.reserve(kPurchasesAhead);
    completions_.reserve(kLevelsAhead);
}

std::string_view PlayLog::Name(What what) {
    switch (what) {
    case What::Slot:
        return "slot";
    case What::SpeedCard:
        return "speed";
    case What::AddCard:
        return "add";
    }
    return "slot";
}

void PlayLog::TakeNoteOfLevel(Engine& engine, const GameData& data) {
    PlacementPointManager* slots = PlacementPointManager::instance.Get();
    board_ = slots;
    level_ = data.currentLevelIndex ? data.currentLevelIndex->Value() : 0;
    randomLevel_ = data.rndLevelIndex ? data.rndLevelIndex->Value() : 0;
    locked_.clear();
    cards_.clear();
    complete_ = false;
    if (!slots) return;
    // Slots already open at this point are left out, so they never show up as purchases.
    for (const auto& ref : slots->GetAllPlacementPoints())
        if (PlacementPoint* slot = ref.Get(); slot && !slot->CanTakeNumber()) locked_.emplace_back(slot);
    std::vector<UpgradeCard*> cards;
    engine.GetScene().FindComponents(cards);
    for (UpgradeCard* card : cards) cards_.emplace_back(card, card->Rank());
}

void PlayLog::AfterFrame(Engine& engine, const GameData& data) {
    PlacementPointManager* slots = PlacementPointManager::instance.Get();
    const int level = data.currentLevelIndex ? data.currentLevelIndex->Value() : 0;
    const int randomLevel = data.rndLevelIndex ? data.rndLevelIndex->Value() : 0;
    // A new manager under unchanged indices also counts as a new level, because its slots and
    // cards are not the ones noted.
    if (slots != board_.Get() || level != level_ || randomLevel != randomLevel_) {
        TakeNoteOfLevel(engine, data);
        return;
    }
    // With no manager before or now, the comparison above finds no change, so this case needs its
    // own exit.
    if (!slots) return;
    const double t = engine.GetClock().Time();
    for (auto it = locked_.begin(); it != locked_.end();) {
        const PlacementPoint* slot = it->Get();
        if (slot && !slot->CanTakeNumber()) {
            ++it;
            continue;
        }
        if (slot) purchases_.push_back({t, level, What::Slot, slot->ID()});
        // A slot that no longer exists is dropped without an entry. The iterator comes from erase,
        // so it must not be advanced again.
        it = locked_.erase(it);
    }
    for (auto& [ref, rank] : cards_) {
        UpgradeCard* card = ref.Get();
        // A rank that goes from 1 to 3 between two looks gives one entry, with rank 3.
        if (!card || card->Rank() <= rank) continue;
        rank = card->Rank();
        const What what = dynamic_cast<UpgradeCardAdd*>(card) ? What::AddCard : What::SpeedCard;
        purchases_.push_back({t, level, what, rank});
    }
    if (!complete_ && UI_LevelComplete::IsLevelComplete()) {
        complete_ = true;
        completions_.push_back({t, level});
    }
}

nlohmann::json PlayLog::Json() const {
    nlohmann::json purchases = nlohmann::json::array();
    for (const Purchase& p : purchases_) {
        nlohmann::json entry = {{"t", p.t}, {"level", p.level}, {"what", Name(p.what)}};
        entry[p.what == What::Slot ? "slot" : "rank"] = p.slotOrRank;
        purchases.push_back(std::move(entry));
    }
    nlohmann::json complete = nlohmann::json::array();
    for (const Complete& c : completions_) complete.push_back({{"t", c.t}, {"level", c.level}});
    return {{"purchases", purchases}, {"complete", complete}};
}

} // namespace orbisk
