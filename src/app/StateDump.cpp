/*
 * Turns the running game into one JSON tree and writes that tree as indented text to a file or to
 * standard output. DumpState builds the tree section by section: each helper looks up its
 * components in the scene, or takes a manager through its static instance, and returns a finished
 * value. Where such a part is missing, a helper answers null, or an empty list for the unlocks, so
 * a dump can be made in any scene. WriteStateDump takes the finished tree separately and returns a
 * failure as a message, so building and writing do not depend on each other.
 */
#include "app/StateDump.h"

#include "app/GameScenes.h"
#include "app/KitStateDump.h"
#include "app/UiDump.h"
#include "app/UiState.h"
#include "board/Line.h"
#include "board/LineManager.h"
#include "board/PlacementPoint.h"
#include "board/PlacementPointManager.h"
#include "conveyor/Conveyor.h"
#include "conveyor/ConveyorManager.h"
#include "conveyor/ConveyorObject.h"
#include "conveyor/ConveyorObjectSpawer.h"
#include "conveyor/ObjectDepot.h"
#include "conveyor/ObjectDepotManager.h"
#include "core/GameManager.h"
#include "core/LevelGoal.h"
#include "core/LevelManager.h"
#include "core/UI_LevelComplete.h"
#include "cref/Crefs.h"
#include "economy/AwayEarnings.h"
#include "economy/IncomeTextUpdater.h"
#include "economy/NumberMoneyGainHandler.h"
#include "economy/UI_AwayPanel.h"
#include "input/DragHandler.h"
#include "input/Draggable.h"
#include "input/InputHandler.h"
#include "numbers/Number.h"
#include "numbers/NumberTable.h"
#include "platform/text/TextLabel.h"
#include "progression/UnlockManager.h"
#include "progression/UnlockSystem.h"
#include "progression/UpgradeCard.h"
#include "progression/UpgradeCardAdd.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orbisk {

namespace {

// The target that means standard output.
constexpr const char* kStandardOutput = "-";
// Indentation of the dump's text: people read these files too.
constexpr int kIndent = 2;

// Keeps the order of allCrefs. The brain and each entry are used without a null test, so the game
// data must be set up before a dump.
nlohmann::json DumpCrefs(const GameData& data) {
    nlohmann::json list = nlohmann::json::array();
    for (const Tavel::Cref::CrefBase* cref : data.brain->allCrefs)
        list.push_back({{"Id", cref->Id}, {"kind", cref->KindName()}, {"value", cref->ValueJson()}});
    return list;
}

// The level and the panel are looked up separately, so one may be null while the other is
// reported. The two level indices are read without a test and must exist.
nlohmann::json DumpLevel(const GameData& data, const Scene& scene, double ratio) {
    LevelManager* level = GameManager::activeLevel.Get();
    UI_LevelComplete* panel = scene.FindComponent<UI_LevelComplete>();
    const Tavel::Cref::CrefINT* savesOf = data.levelSaves.savesOfLevel;
    nlohmann::json button = nullptr;
    // Without a panel the optional is empty too, so one test covers both a missing panel and a
    // panel with no button point. Dividing by the ratio scales the point: x = 300 at ratio 2 is
    // written as 150.
    if (auto at = panel ? panel->ButtonScreenPoint() : std::nullopt)
        button = {{"x", at->x / ratio}, {"y", at->y / ratio}};
    // A missing panel gives false for "panelShown" but null for "panelButton". "complete" comes
    // from a static call and does not depend on the panel found above.
    return {{"currentLevelIndex", data.currentLevelIndex->Value()},
            {"rndLevelIndex", data.rndLevelIndex->Value()},
            {"name", level ? nlohmann::json(level->Owner().Name()) : nlohmann::json(nullptr)},
            {"complete", UI_LevelComplete::IsLevelComplete()},
            {"panelShown", panel && panel->IsShown()},
            {"panelButton", button},
            {"savesOfLevel", savesOf ? nlohmann::json(savesOf->Value()) : nlohmann::json(nullptr)}};
}

// What lasts between boards, and what the level-complete panel offers for this one.
nlohmann::json DumpLasting(const GameData& data, const Scene& scene) {
    // Null for the whole section means the game runs without the lasting layer; it is not the same
    // as a layer whose counts are all zero.
    if (!data.lasting) return nullptr;
    const LastingLayer& lasting = *data.lasting;
    const LastingProgress& p = lasting.Progress();
    nlohmann::json panel = nullptr;
    // The panel's texts are reported only while it is shown, so text left in hidden labels cannot
    // be mistaken for a current offer.
    if (UI_LevelComplete* complete = scene.FindComponent<UI_LevelComplete>();
        complete && complete->IsShown()) {
        // A label that is not there gives null, while a label with no text gives an empty string,
        // so the two stay apart in the dump.
        const auto text = [](const orbisk::Ref<TextLabel>& label) {
            const TextLabel* l = label.Get();
            return l ? nlohmann::json(l->Text()) : nlohmann::json(nullptr);
        };
        panel = {{"stars", text(complete->stars)}, {"bonus", text(complete->bonus)}};
    }
    return {{"levelsCompleted", p.levelsCompleted},
            {"stars", p.stars},
            {"lastLineStars", p.lastLineStars},
            {"lastMoneyStars", p.lastMoneyStars},
            {"totalEarned", p.totalEarned},
            {"bestLine", p.bestLine},
            {"merges", p.merges},
            {"secondsPlayed", p.secondsPlayed},
            {"multiplier", lasting.Multiplier()},
            {"panel", panel}};
}

// The goal display: what it reads and whether the full-line banner is up.
nlohmann::json DumpGoal(const Scene& scene) {
    // Returning here keeps the later reads free of tests on the goal itself; its labels may still
    // be missing one by one.
    const LevelGoal* goal = scene.FindComponent<LevelGoal>();
    if (!goal) return nullptr;
    const auto text = [](const orbisk::Ref<TextLabel>& label) {
        const TextLabel* l = label.Get();
        return l ? nlohmann::json(l->Text()) : nlohmann::json(nullptr);
    };
    // "banner" is null while the banner is down, even if its label still holds text. It is also
    // null when the banner is up but has no label.
    return {{"title", text(goal->title)},
            {"slots", text(goal->slots)},
            {"lines", text(goal->lines)},
            {"stars", text(goal->stars)},
            {"banner", goal->BannerShown() ? text(goal->banner) : nlohmann::json(nullptr)}};
}

// Both arguments are evaluated before `present` is looked at, so `value` must be an expression
// that can be read even when there is nothing to show. That is why DumpBoard passes value_or(0)
// for a line without a colour.
nlohmann::json NullOr(int value, bool present) {
    return present ? nlohmann::json(value) : nlohmann::json(nullptr);
}

// Needs both managers, because each slot is described by its place on a line. With either one
// missing the board is null, not a half-filled object.
nlohmann::json DumpBoard() {
    nlohmann::json board = nullptr;
    PlacementPointManager* slots = PlacementPointManager::instance.Get();
    LineManager* lines = LineManager::instance.Get();
    if (!slots || !lines) return board;
    // Which line, and where on it, each slot stands.
    auto whereOnLines = [lines](const PlacementPoint* slot, int& lineIndex, int& position) {
        // Compares addresses and stops at the first line that holds the slot. If no line holds it,
        // both outputs keep what the caller put in them, so they must be set before the call.
        for (std::size_t l = 0; l < lines->GetLines().size(); ++l)
            if (const Line* line = lines->GetLines()[l].Get())
                for (std::size_t i = 0; i < line->SlotCount(); ++i)
                    if (line->Slot(i) == slot) {
                        lineIndex = static_cast<int>(l);
                        position = static_cast<int>(i);
                        return;
                    }
    };
    nlohmann::json slotList = nlohmann::json::array();
    for (const auto& ref : slots->GetAllPlacementPoints()) {
        const PlacementPoint* slot = ref.Get();
        if (!slot) continue;
        // -1 stands for "on no line" and is written as null. The position starts from the slot's
        // own IndexOnLine, which is what the dump shows when the search finds nothing; a find
        // replaces it.
        int lineIndex = -1;
        int position = slot->IndexOnLine;
        whereOnLines(slot, lineIndex, position);
        slotList.push_back({{"id", slot->ID()},
                            {"kind", PlacementPointTypeName(slot->GetPointType())},
                            {"line", NullOr(lineIndex, lineIndex >= 0)},
                            {"index", position},
                            {"full", slot->IsFull()},
                            {"level", NullOr(slot->GetLevel(), slot->IsFull())},
                            {"unlocked", slot->GetUnlocked()},
                            {"connected", slot->haveConnection}});
    }
    nlohmann::json lineList = nlohmann::json::array();
    for (std::size_t l = 0; l < lines->GetLines().size(); ++l) {
        const Line* line = lines->GetLines()[l].Get();
        if (!line) continue;
        // Index 0 is a real colour, so the absence of one has to travel as an empty optional and
        // end up as null.
        const auto colour = line->RunColourIndex();
        lineList.push_back({{"index", static_cast<int>(l)},
                            {"run", line->RunDigits()},
                            {"outlined", line->OutlinedCount()},
                            {"colour", NullOr(colour.value_or(0), colour.has_value())},
                            {"dots", line->DotCount()},
                            {"payment", line->CalculateMoneyGain()},
                            {"rounds", line->CurrentRoundToEarnMoney()},
                            {"multiplier", line->multiplier}});
    }
    board = {{"slots", slotList}, {"lines", lineList}};
    return board;
}

// Works on the first NumberTable found in the scene; without one the tray is null.
nlohmann::json DumpTray(const Scene& scene) {
    NumberTable* table = scene.FindComponent<NumberTable>();
    if (!table) return nullptr;
    nlohmann::json levels = nlohmann::json::array();
    for (const auto& ref : table->spawnPoints) {
        const PlacementPoint* slot = ref.Get();
        // Empty and missing spawn points still add a null, so a place in this list equals the
        // place in spawnPoints. Levels 3, none, 1 are written as [3, null, 1].
        levels.push_back(slot && slot->IsFull() ? nlohmann::json(slot->GetLevel()) : nlohmann::json(nullptr));
    }
    return {{"levels", levels},
            {"canAdd", table->canAdd ? nlohmann::json(table->canAdd->Value()) : nlohmann::json(nullptr)}};
}

// The result may be null; DumpState tests it before it reads the value.
const Tavel::Cref::CrefBase* FindCref(const GameData& data, std::string_view id) {
    return data.brain->Find(id);
}

// Lists only slots whose lock is an UnlockSystem, so the list can be shorter than the board's slot
// list. Use "slot" to match entries with the board's "id", not their positions.
nlohmann::json DumpUnlocks() {
    nlohmann::json list = nlohmann::json::array();
    PlacementPointManager* slots = PlacementPointManager::instance.Get();
    if (!slots) return list;
    for (const auto& ref : slots->GetAllPlacementPoints()) {
        const PlacementPoint* slot = ref.Get();
        // The cast of a null pointer is null, so a slot with no lock and a slot with another kind
        // of lock both drop out at the next test.
        const auto* lock = slot ? dynamic_cast<const UnlockSystem*>(slot->GetUnlockSystem()) : nullptr;
        if (!lock) continue;
        // Visible: the buy button can be seen and pressed.
        const bool visible = !lock->GetIsUnlocked() && lock->Owner().ActiveInHierarchy() &&
                             lock->Root.Object() && lock->Root.Object()->ActiveInHierarchy();
        // An unlocked slot stays in the list with "visible" false. A locked one is also not
        // visible when its own object or its Root is inactive in the hierarchy.
        list.push_back({{"slot", slot->ID()},
                        {"price", lock->cost},
                        {"visible", visible},
                        {"unlocked", lock->GetIsUnlocked()}});
    }
    return list;
}

// Cards come in the order FindComponents gives them, so tell them apart by "name".
nlohmann::json DumpCards(const Scene& scene) {
    nlohmann::json list = nlohmann::json::array();
    std::vector<UpgradeCard*> cards;
    scene.FindComponents(cards);
    for (UpgradeCard* card : cards) {
        // Only the add card is recognised by type and every other card is named "speed". A third
        // kind of card needs a branch of its own here.
        const bool add = dynamic_cast<UpgradeCardAdd*>(card) != nullptr;
        list.push_back(
            {{"name", add ? "add" : "speed"},
             {"rank", card->Rank()},
             {"price", card->GetCurrentCost()},
             {"maxed", card->isCardMaxed()},
             {"text", card->costText ? nlohmann::json(card->costText->Text()) : nlohmann::json(nullptr)}});
    }
    return list;
}

// Gives the text as the label shows it, not a number, so it follows the display's own formatting.
nlohmann::json DumpIncome(const Scene& scene) {
    IncomeTextUpdater* income = scene.FindComponent<IncomeTextUpdater>();
    return income && income->moneyText ? nlohmann::json(income->moneyText->Text()) : nlohmann::json(nullptr);
}

nlohmann::json DumpHaptics(const Tavel::Genericsystems::HapticRecorder& haptics) {
    // Stays null until the recorder holds a preset, which keeps "nothing played yet" apart from a
    // named preset.
    nlohmann::json last = nullptr;
    if (haptics.lastPreset) last = Tavel::Genericsystems::HapticPresetName(*haptics.lastPreset);
    return {{"last", last}, {"count", haptics.presetCount}, {"enabled", haptics.Enabled()}};
}

nlohmann::json DumpPulse() {
    NumberMoneyGainHandler* pulse = NumberMoneyGainHandler::instance.Get();
    if (!pulse) return nullptr;
    // "running" is the opposite of Holding(). The speed and its rank are tested one by one, so one
    // can be null without hiding the other.
    return {{"phase", pulse->globalIncrease},
            {"speed",
             pulse->currentSpeed ? nlohmann::json(pulse->currentSpeed->Value()) : nlohmann::json(nullptr)},
            {"speedRank",
             pulse->speedUpgrade ? nlohmann::json(pulse->speedUpgrade->Value()) : nlohmann::json(nullptr)},
            {"running", !pulse->Holding()},
            {"tapKept", pulse->TapKept()}};
}

// Walks from the drag handler to the draggable and on to its number; a break anywhere in that
// chain means nothing is carried and gives null.
nlohmann::json DumpCarried() {
    DragHandler* drag = DragHandler::instance.Get();
    Draggable* handle = drag ? drag->CurrentDraggable() : nullptr;
    Number* piece = handle ? handle->GetNumber() : nullptr;
    if (!piece) return nullptr;
    const PlacementPoint* from = piece->GetCurrentPlacementPoint();
    // "from" is null when the carried piece has no current placement point, while its level is
    // still reported.
    return {{"level", piece->GetLevel()},
            {"from", from ? nlohmann::json(from->ID()) : nlohmann::json(nullptr)}};
}

// What the board heard of the finger.
nlohmann::json DumpInput(const Scene& scene) {
    const InputHandler* input = scene.FindComponent<InputHandler>();
    if (!input) return nullptr;
    return {{"boardPresses", input->BoardPresses()}};
}

// Used both for the last grant and for the one the panel shows, so the two can be compared field
// by field.
nlohmann::json DumpGrant(const AwayGrant& grant) {
    return {{"awaySeconds", grant.awaySeconds},
            {"paidSeconds", grant.paidSeconds},
            {"incomePerSecond", grant.incomePerSecond},
            {"amount", grant.amount}};
}

// The grant and the texts are written whether or not the panel is open, so read "open" before
// taking them as visible.
nlohmann::json DumpAwayPanel(UI_AwayPanel* panel, double ratio) {
    if (!panel) return nullptr;
    auto text = [](const Ref<TextLabel>& label) {
        return label ? nlohmann::json(label->Text()) : nlohmann::json(nullptr);
    };
    nlohmann::json button = nullptr;
    if (auto at = panel->ButtonScreenPoint()) button = {{"x", at->x / ratio}, {"y", at->y / ratio}};
    return {{"open", panel->IsOpen()},           {"shown", DumpGrant(panel->Shown())},
            {"amount", text(panel->amountText)}, {"detail", text(panel->detailText)},
            {"note", text(panel->noteText)},     {"button", button}};
}

// Earnings while away: the rule, the clock, the last look at it and the panel.
nlohmann::json DumpAway(Engine& engine, double ratio) {
    // Takes the engine and not just the scene because the wall clock is needed too: "now" beside
    // "lastSeen" shows the gap the next look would work from.
    AwayEarnings* away = engine.GetScene().FindComponent<AwayEarnings>();
    if (!away) return nullptr;
    return {{"lastSeen", away->lastSeen ? nlohmann::json(away->lastSeen->Value()) : nlohmann::json(nullptr)},
            {"now", engine.GetWallClock().Now()},
            {"rule",
             {{"minimumSeconds", away->rule.minimumSeconds},
              {"incomeFraction", away->rule.incomeFraction},
              {"capSeconds", away->rule.capSeconds},
              {"saveEverySeconds", away->rule.saveEverySeconds}}},
            {"checks", away->Checks()},
            {"last", DumpGrant(away->LastGrant())},
            {"paidThisRun", away->PaidThisRun()},
            {"panel", DumpAwayPanel(away->panel.Get(), ratio)}};
}

// The switch has no default, so a compiler can warn when a new state is added without a name. The
// return after it covers a value outside the enum.
const char* DepotStateName(ObjectDepot::State state) {
    switch (state) {
    case ObjectDepot::State::in:
        return "in";
    case ObjectDepot::State::loading:
        return "loading";
    case ObjectDepot::State::waiting:
        return "waiting";
    case ObjectDepot::State::out:
        return "out";
    }
    return "in";
}

// The production line: belts, what the spawner counted, the objects in play and the carts.
nlohmann::json DumpConveyors(const Scene& scene) {
    ConveyorManager* manager = ConveyorManager::instance.Get();
    if (!manager) return nullptr;
    nlohmann::json belts = nlohmann::json::array();
    for (const Ref<Conveyor>& ref : manager->conveyors) {
        const Conveyor* belt = ref.Get();
        if (!belt) continue;
        // The inner braces of "pan" become a two-number array [x, y]. The JSON library makes an
        // object only from pairs that start with a string.
        belts.push_back({{"speed", belt->speed},
                         {"defaultSpeed", belt->DefaultSpeed()},
                         {"pan", {belt->CurrentPanSpeed().x, belt->CurrentPanSpeed().y}},
                         {"objects", belt->ConveyorObjects().size()}});
    }
    // Objects in play, how many of them are in the air, and the lowest one (none may fall forever).
    std::vector<ConveyorObject*> objects;
    scene.FindComponents(objects);
    int live = 0, airborne = 0;
    nlohmann::json lowest = nullptr;
    for (const ConveyorObject* o : objects) {
        // Inactive objects are not in play, so they count neither as live nor as airborne and
        // cannot set the lowest height.
        if (!o->IsActiveAndEnabled()) continue;
        ++live;
        const RigidBody* body = o->rb.Get();
        // An object without a body is live but never airborne.
        if (body && !body->Grounded()) ++airborne;
        const float y = o->GetTransform().Position().y;
        // The null test lets the first live object set the value, so no made-up starting height is
        // needed. Heights 2, -1, 0 give -1; with no live object it stays null.
        if (lowest.is_null() || y < lowest.get<float>()) lowest = y;
    }
    nlohmann::json depots = nlohmann::json::array();
    std::vector<ObjectDepot*> carts;
    scene.FindComponents(carts);
    for (const ObjectDepot* d : carts) {
        // Inactive carts are left out, so the length of "depots" is the number of active ones.
        if (!d->IsActiveAndEnabled()) continue;
        depots.push_back({{"state", DepotStateName(d->GetState())},
                          {"currentCount", d->CurrentCount()},
                          {"maxCount", d->maxCount},
                          {"canTake", d->CanTake()}});
    }
    const ConveyorObjectSpawer* spawner = manager->conveyorObjectSpawer.Get();
    const ObjectDepotManager* depotManager = manager->objectDepotManager.Get();
    // Without a spawner or a depot manager the counts are 0, not null, so a zero alone does not
    // tell whether the part exists.
    return {{"belts", belts},
            {"spawnedCount", spawner ? spawner->SpawnedCount() : 0},
            {"objectsMade", spawner ? spawner->ObjectsMade() : 0},
            {"liveObjects", live},
            {"airborne", airborne},
            {"lowestY", lowest},
            {"depots", depots},
            {"depotsMade", depotManager ? depotManager->DepotsMade() : 0}};
}

// An error of 0 gets a text of its own, since strerror(0) would describe success. The number is
// passed by value, so building the strings here cannot change it.
tl::unexpected<std::string> WriteFailure(const std::string& target, int error) {
    const std::string where = target == kStandardOutput ? "standard output" : target;
    const std::string reason = error != 0 ? std::strerror(error) : "the write failed";
    return tl::unexpected("cannot write the state dump to " + where + ": " + reason);
}

// Writes all of `text` to `out` and flushes it; false with errno set when any step fails.
bool WriteAll(std::FILE* out, const std::string& text) {
    // A stream call may fail without setting errno. Clearing it first keeps an older error from
    // being reported as the reason; a 0 that remains makes WriteFailure use its general text.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) return false;
    // Flushing here brings out errors such as a full disk while the caller can still report them;
    // fwrite alone may only have filled the buffer.
    return std::fflush(out) == 0;
}

} // namespace

// pixelRatio divides screen positions in several sections, so it must not be zero.
nlohmann::json DumpState(Game& game, double pixelRatio) {
    Engine& engine = game.GetEngine();
    const GameData& data = game.Data();
    const Clock& clock = engine.GetClock();
    // This JSON type keeps its keys sorted, so the order of the assignments below does not change
    // the written text. It matters only for "ui", which is filled in two steps.
    nlohmann::json state;
    state["frames"] = clock.FrameCount();
    state["time"] = clock.Time();
    state["scene"] = {{"index", engine.ActiveSceneIndex()}, {"name", SceneName(engine.ActiveSceneIndex())}};
    state["targetFrameRate"] = clock.TargetFrameRate();
    state["crefs"] = DumpCrefs(data);
    state["level"] = DumpLevel(data, engine.GetScene(), pixelRatio);
    const auto* money = FindCref(data, "money");
    const auto* moneyReal = FindCref(data, "moneyReal");
    state["money"] = money ? money->ValueJson() : nlohmann::json(nullptr);
    state["moneyReal"] = moneyReal ? moneyReal->ValueJson() : nlohmann::json(nullptr);
    state["carried"] = DumpCarried();
    state["input"] = DumpInput(engine.GetScene());
    state["board"] = DumpBoard();
    state["pulse"] = DumpPulse();
    state["unlocks"] = DumpUnlocks();
    const auto* counter = FindCref(data, "unlockLevel");
    state["unlockCounter"] = counter ? counter->ValueJson() : nlohmann::json(nullptr);
    state["cards"] = DumpCards(engine.GetScene());
    state["income"] = DumpIncome(engine.GetScene());
    state["haptics"] = DumpHaptics(game.Haptics());
    state["tray"] = DumpTray(engine.GetScene());
    state["away"] = DumpAway(engine, pixelRatio);
    state["lasting"] = DumpLasting(data, engine.GetScene());
    state["goal"] = DumpGoal(engine.GetScene());
    state["play"] = game.Play().Json();
    // What the player can read, then what each part of the UI adds beside the board.
    state["ui"] = DumpUi(engine, pixelRatio);
    // Must follow the assignment of "ui" above: that assignment replaces the whole value and would
    // drop whatever was added before it.
    AddUiState(game, state["ui"], pixelRatio);
    // Without a kit the key is left out altogether, unlike the sections that are written as null,
    // so a reader must test whether it is there.
    if (auto kit = DumpKit(engine, pixelRatio)) state["kit"] = std::move(*kit);
    // Follows the same rule as "kit": a null answer leaves no "hand" key.
    if (nlohmann::json hand = DumpRecordingHand(engine); !hand.is_null()) state["hand"] = std::move(hand);
    state["conveyors"] = DumpConveyors(engine.GetScene());
    return state;
}

// Success is an empty expected; a failure carries a message that names the target and the reason.
tl::expected<void, std::string> WriteStateDump(const nlohmann::json& state, const std::string& target) {
    // Text that is not UTF-8 (a name from a damaged save) is replaced, never a reason to stop.
    const std::string text = state.dump(kIndent, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // Standard output is flushed but not closed, so the program can go on printing to it.
    if (target == kStandardOutput) {
        if (!WriteAll(stdout, text)) return WriteFailure(target, errno);
        return {};
    }
    // Opening this way empties an existing file at once, so a write that fails later does not
    // bring the old dump back. Binary mode keeps the line ends the same on every platform.
    std::FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) return WriteFailure(target, errno);
    const bool written = WriteAll(out, text);
    // Saved before fclose, which may change errno and hide why the write failed.
    const int writeError = errno;
    // Closing writes what the buffer still holds, so its result counts too.
    const bool closed = std::fclose(out) == 0;
    // Tested only after the file is closed, so no path leaves it open. The write error goes first
    // because it is the earlier cause when both steps fail.
    if (!written) return WriteFailure(target, writeError);
    if (!closed) return WriteFailure(target, errno);
    return {};
}

} // namespace orbisk
