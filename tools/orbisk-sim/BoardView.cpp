/*
 * Copies the running game's board into plain values, so that later code can reason about it
 * without touching the engine. ReadBoard finds the slot manager, the line manager and the number
 * table, then fills one BoardView with the help of the private functions above it. The order of
 * its steps matters: line lists are sized before slots are entered in them, slots are stored
 * before the tray can refer to them, and locks are read before completeness is tested.
 */
#include "BoardView.h"

#include "app/GameData.h"
#include "board/Line.h"
#include "board/LineManager.h"
#include "board/PlacementPoint.h"
#include "board/PlacementPointManager.h"
#include "core/UI_LevelComplete.h"
#include "cref/Crefs.h"
#include "economy/NumberMoneyGainHandler.h"
#include "numbers/NumberManager.h"
#include "numbers/NumberTable.h"
#include "platform/engine/Engine.h"
#include "progression/UnlockSystem.h"
#include "progression/UpgradeCard.h"
#include "progression/UpgradeCardAdd.h"

namespace orbisk::sim {

// Ids come from the game while indexes follow reading order, so the two need not agree. The first
// match wins.
int BoardView::SlotIndexOf(int id) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].id == id) return static_cast<int>(i);
    return -1;
}

// The pointer refers into this view's own cards, so it must not outlive the view or a change to
// that vector.
const CardView* BoardView::Card(const std::string& name) const {
    for (const CardView& card : cards)
        if (card.name == name) return &card;
    return nullptr;
}

// The lock test has to come first: the loop skips locked slots, so without it a board with slots
// still to buy could pass. Empty tray slots don't matter, and a view with neither locks nor line
// slots counts as complete.
bool BoardView::BoardComplete() const {
    if (!locks.empty()) return false;
    for (const SlotView& s : slots)
        if (!s.Tray() && s.unlocked && !s.Full()) return false;
    return true;
}

namespace {

// Where a slot stands: its line and position, or the tray.
void PlaceOnLines(const LineManager& lines, const PlacementPoint* slot, SlotView& view) {
    // Matches by address and stops at the first hit. A slot found on no line keeps line -1, which
    // SlotView::Tray reads as a tray slot.
    for (std::size_t l = 0; l < lines.GetLines().size(); ++l) {
        const Line* line = lines.GetLines()[l].Get();
        if (!line) continue;
        for (std::size_t i = 0; i < line->SlotCount(); ++i)
            if (line->Slot(i) == slot) {
                view.line = static_cast<int>(l);
                view.index = static_cast<int>(i);
                return;
            }
    }
}

void ReadLocks(const PlacementPointManager& slots, BoardView& view) {
    for (const auto& ref : slots.GetAllPlacementPoints()) {
        const PlacementPoint* slot = ref.Get();
        const auto* lock = slot ? dynamic_cast<const UnlockSystem*>(slot->GetUnlockSystem()) : nullptr;
        if (!lock || lock->GetIsUnlocked()) continue;
        const bool visible = lock->Owner().ActiveInHierarchy() && lock->Root.Object() &&
                             lock->Root.Object()->ActiveInHierarchy();
        // Hidden locks are listed too, since BoardComplete must stay false while one is unbought.
        // The slot is stored by id, not by index.
        view.locks.push_back({slot->ID(), lock->cost, visible});
    }
}

void ReadCards(Engine& engine, BoardView& view) {
    std::vector<UpgradeCard*> cards;
    engine.GetScene().FindComponents(cards);
    for (UpgradeCard* card : cards) {
        if (!card->IsAlive()) continue;
        // A card that is not an UpgradeCardAdd is reported as "speed"; the players compare against
        // these exact names.
        const bool add = dynamic_cast<UpgradeCardAdd*>(card) != nullptr;
        view.cards.push_back(
            {add ? "add" : "speed", card->Rank(), card->GetCurrentCost(), card->isCardMaxed()});
    }
}

// The level-complete panel's button while the panel shows, as a screen point. The other buttons on the
// screen (the settings gear) lead nowhere in the game, so they are neither pressed nor a way on.
void ReadOtherButtons(Engine& engine, BoardView& view) {
    UI_LevelComplete* panel = engine.GetScene().FindComponent<UI_LevelComplete>();
    if (!panel) return;
    if (const std::optional<Vec2> p = panel->ButtonScreenPoint()) view.otherButtons.emplace_back(p->x, p->y);
}

} // namespace

std::optional<BoardView> ReadBoard(Engine& engine, const GameData& data, bool everyButton) {
    PlacementPointManager* slots = PlacementPointManager::instance.Get();
    LineManager* lines = LineManager::instance.Get();
    NumberTable* table = engine.GetScene().FindComponent<NumberTable>();
    if (!slots || !lines || !table) return std::nullopt;
    BoardView view;
    view.lines.resize(lines->GetLines().size());
    for (std::size_t l = 0; l < lines->GetLines().size(); ++l)
        if (const Line* line = lines->GetLines()[l].Get()) {
            view.lines[l].multiplier = line->multiplier;
            view.lines[l].defaultPlacementPointCount = line->defaultPlacementPointCount;
            // -1 marks a position with no slot read yet. A null line keeps its entry with an empty
            // list, so line indexes still match the manager's.
            view.lines[l].slots.assign(line->SlotCount(), -1);
        }
    for (const auto& ref : slots->GetAllPlacementPoints()) {
        const PlacementPoint* slot = ref.Get();
        if (!slot) continue;
        SlotView s;
        s.id = slot->ID();
        s.unlocked = slot->CanTakeNumber();
        s.level = slot->IsFull() ? slot->GetLevel() : kEmpty;
        s.index = slot->IndexOnLine;
        view.bouncing = view.bouncing || slot->IsClicking();
        PlaceOnLines(*lines, slot, s);
        // Taken before push_back, so it is the index this slot is about to get: with two slots
        // stored, it is 2.
        const int at = static_cast<int>(view.slots.size());
        if (s.line >= 0)
            view.lines[static_cast<std::size_t>(s.line)].slots[static_cast<std::size_t>(s.index)] = at;
        view.slots.push_back(s);
    }
    // SlotIndexOf searches view.slots, so the tray can only be translated from ids once the loop
    // above has finished.
    for (const auto& ref : table->spawnPoints)
        if (const PlacementPoint* slot = ref.Get()) view.tray.push_back(view.SlotIndexOf(slot->ID()));
    ReadLocks(*slots, view);
    ReadCards(engine, view);
    // The players only press the level-complete panel's button, and it only shows on a complete board.
    if (everyButton || view.BoardComplete()) ReadOtherButtons(engine, view);
    // A variable that is not found, or has another type, makes the cast null, and the field keeps
    // its default.
    if (const auto* money = dynamic_cast<const Tavel::Cref::CrefDOUBLE*>(data.brain->Find("money")))
        view.money = money->Value();
    if (NumberMoneyGainHandler* pulse = NumberMoneyGainHandler::instance.Get(); pulse && pulse->currentSpeed)
        view.pulseSpeed = pulse->currentSpeed->Value();
    // A stored 0 or negative count is raised to 1.
    if (const auto* rounds = dynamic_cast<const Tavel::Cref::CrefINT*>(data.brain->Find("roundsToEarnMoney")))
        view.roundsToEarnMoney = std::max(1, rounds->Value());
    if (const auto* bought = dynamic_cast<const Tavel::Cref::CrefINT*>(data.brain->Find("unlockLevel")))
        view.slotsBought = bought->Value();
    // Turns a count into the highest level counted from 0: nine numbers give a top level of 8.
    if (NumberManager* numbers = NumberManager::instance.Get())
        view.topLevel = numbers->GetMaxNumberCount() - 1;
    view.levelIndex = data.currentLevelIndex ? data.currentLevelIndex->Value() : 0;
    view.randomLevelIndex = data.rndLevelIndex ? data.rndLevelIndex->Value() : 0;
    return view;
}

} // namespace orbisk::sim
