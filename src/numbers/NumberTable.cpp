/*
 * Keeps the tray stocked: it draws a level from the current spawn list, has NumberManager make the
 * piece and seats it in the first free slot. Slot events lead to CheckIfFull, which keeps canAdd
 * in step with whether a slot is free. PlanSpawn and SpawnNewNumber share plannedLevel_, so a
 * level shown in a plan is the one the next spawn uses.
 */
#include "numbers/NumberTable.h"

#include "board/LineManager.h"
#include "board/PlacementPoint.h"
#include "cref/Crefs.h"
#include "input/Draggable.h"
#include "numbers/Number.h"
#include "numbers/NumberManager.h"
#include "numbers/NumberTableSpawnList.h"
#include "platform/engine/Engine.h"

#include <algorithm>

void NumberTable::Init() {
    if (tutorial && tutorial->Value() && canAdd) canAdd->SetValue(true);
    // The tray's pieces alive at once are at most the pieces of the level.
    if (const NumberManager* numbers = NumberManager::instance.Get())
        spawnedNumbers.reserve(numbers->piecesToKeep);
    for (auto& ref : spawnPoints)
        if (PlacementPoint* slot = ref.Get()) {
            slot->OnOccupy.Add(orbisk::Callback::Of<&NumberTable::CheckIfFull>(*this));
            slot->OnEmpty.Add(orbisk::Callback::Of<&NumberTable::CheckIfFull>(*this));
        }
}

void NumberTable::OnStart() {
    // Outside the tutorial the first piece comes 0.2 s after the start; during it, none is spawned
    // from here.
    if (!tutorial || !tutorial->Value()) Invoke<&NumberTable::SpawnNewNumber>(0.2f);
}

bool NumberTable::IsAllPointsFull() const {
    // Missing slots are skipped, so a tray with no live slots counts as full and nothing is
    // spawned.
    for (const auto& ref : spawnPoints)
        if (const PlacementPoint* slot = ref.Get(); slot && !slot->IsFull()) return false;
    return true;
}

PlacementPoint* NumberTable::GetFirstEmptyPoint() const {
    for (const auto& ref : spawnPoints)
        if (PlacementPoint* slot = ref.Get(); slot && !slot->IsFull()) return slot;
    return nullptr;
}

void NumberTable::CheckIfFull() {
    if (!canAdd) return;
    const bool wanted = !IsAllPointsFull();
    if (canAdd->Value() != wanted) canAdd->SetValue(wanted);
}

const std::vector<int>* NumberTable::CurrentSpawnList() const {
    if (!NumberTableSpawnList) return nullptr;
    const LineManager* lines = LineManager::instance.Get();
    const std::size_t column = static_cast<std::size_t>(lines ? lines->GetMaxUnlockedColumnCount() : 0);
    // The level data guarantees a non-empty list for every reachable column.
    const auto& lists = NumberTableSpawnList->spawnLists;
    if (lists.empty()) return nullptr;
    // Columns past the data use the last list: with four lists, column 6 reads index 3.
    const std::vector<int>& levels = lists[std::min(column, lists.size() - 1)].spawnList;
    return levels.empty() ? nullptr : &levels;
}

std::optional<std::pair<int, int>> NumberTable::LevelRange() const {
    const std::vector<int>* levels = CurrentSpawnList();
    if (!levels) return std::nullopt;
    // Gives the lowest and highest listed levels, not a promise of those between: {1, 2, 4} yields
    // 1 and 4.
    const auto [low, high] = std::minmax_element(levels->begin(), levels->end());
    return std::pair{*low, *high};
}

std::optional<int> NumberTable::DrawLevel() {
    const std::vector<int>* list = CurrentSpawnList();
    if (!list) return std::nullopt;
    const std::vector<int>& levels = *list;
    // Draws an index, not a level, so listing a level more than once makes it likelier. The upper
    // bound must be exclusive for the lookup to stay in range.
    const int draw = GetEngine().GetRandom().Range(0, static_cast<int>(levels.size()));
    return levels[static_cast<std::size_t>(draw)];
}

std::optional<NumberTable::SpawnPlan> NumberTable::PlanSpawn() {
    PlacementPoint* slot = GetFirstEmptyPoint();
    if (!slot) return std::nullopt;
    // Draws only when nothing is planned, so repeated calls return the same level until a spawn
    // uses it up.
    if (!plannedLevel_) plannedLevel_ = DrawLevel();
    if (!plannedLevel_) return std::nullopt;
    return SpawnPlan{slot, *plannedLevel_};
}

void NumberTable::SpawnNewNumber() {
    if (IsAllPointsFull()) return;
    NumberManager* numbers = NumberManager::instance.Get();
    if (!numbers) return;
    // A planned piece is the one a purchase committed; otherwise it is drawn now.
    const std::optional<int> level = plannedLevel_ ? plannedLevel_ : DrawLevel();
    // The plan is spent before the piece is made, so the next plan draws afresh.
    plannedLevel_.reset();
    if (!level) return;
    Number* piece = numbers->SpawnNumber(spawnPoint.Get(), *level, true);
    if (!piece) return;
    // The full check at the top uses the same test as this search, which is why the result is used
    // without a null check.
    PlacementPoint* slot = GetFirstEmptyPoint();
    slot->Occupy(piece, true);
    if (Draggable* handle = piece->GetDraggable()) handle->SetStartPoint(&slot->GetTransform());
    // Must follow Occupy, which records the slot this flight reads.
    piece->MoveToPlacementPoint();
    // Pieces that merged since read empty: drop them before the list would have to grow.
    if (spawnedNumbers.size() == spawnedNumbers.capacity())
        std::erase_if(spawnedNumbers, [](const orbisk::Ref<Number>& n) { return !n; });
    spawnedNumbers.emplace_back(piece);
    // NumberManager::Fill reserves room for this one listener; it rechecks the tray when the piece
    // goes onto a line.
    piece->onPlaced.Add(orbisk::Callback::Of<&NumberTable::CheckIfFull>(*this));
    GetEngine().GetTweens().LocalMove(piece->Owner(), orbisk::Vec3::Zero(), 0.25f);
    CheckIfFull();
}

void NumberTable::RemoveAllSpawnedGears() {
    for (auto& ref : spawnPoints) {
        PlacementPoint* slot = ref.Get();
        if (!slot) continue;
        if (Number* piece = slot->GetCurrentNumber()) RemoveFromSpawnGearsListWithDestroy(piece);
        // Removal puts the piece away without telling its slot, so the slot is emptied here.
        slot->SetEmpty();
    }
}

void NumberTable::RemoveFromSpawnGearsList(Number* toRemove) {
    if (!toRemove) return;
    auto it = std::find_if(spawnedNumbers.begin(), spawnedNumbers.end(),
                           [toRemove](const orbisk::Ref<Number>& n) { return n.Get() == toRemove; });
    if (it != spawnedNumbers.end()) spawnedNumbers.erase(it);
    // Runs even for a piece not in the list, so a leaving piece stops calling its listeners.
    toRemove->ClearOnPlaced();
}

void NumberTable::RemoveFromSpawnGearsListWithDestroy(Number* toRemove) {
    if (!toRemove) return;
    RemoveFromSpawnGearsList(toRemove);
    if (orbisk::Transform* target = removePoint.Get())
        GetEngine().GetTweens().Move(toRemove->Owner(), target->Position(), 0.25f);
    // The delay equals the flight time, so the piece goes as it reaches removePoint; without that
    // point it waits in place.
    toRemove->DestroyInTime(0.25f);
}

std::span<const orbisk::Operation> NumberTable::Operations() const {
    // Static storage keeps the returned span valid after the call.
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&NumberTable::SpawnNewNumber>("SpawnNewNumber"),
        orbisk::Op<&NumberTable::RemoveAllSpawnedGears>("RemoveAllSpawnedGears"),
        orbisk::Op<&NumberTable::CheckIfFull>("CheckIfFull"),
    };
    return ops;
}
