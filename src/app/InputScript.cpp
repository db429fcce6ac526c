#include "app/InputScript.h"

#include "app/Game.h"
#include "board/PlacementPoint.h"
#include "board/PlacementPointManager.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "input/DragHandler.h"
#include "platform/engine/Engine.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/UiCanvas.h"
#include "progression/UnlockSystem.h"
#include "progression/UpgradeCard.h"
#include "progression/UpgradeCardAdd.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace orbisk {

namespace {

// The rehearsal of a script plays the start-up (the logo takes 3 s) at this step, for at most this many
// frames, before it looks for what the script names.
constexpr float kRehearsalStep = 1.0f / 60.0f;
constexpr int kRehearsalFrames = 60 * 20;
// The rehearsal's scratch folders: "orbisk-script-check.XXXXXX" in the temporary folder, each with a
// file that its run holds locked while the folder is in use.
constexpr std::string_view kRehearsalPrefix = "orbisk-script-check.";
constexpr std::size_t kRehearsalSuffix = 6;
constexpr const char* kInUseFile = ".in-use";
// A folder without its lock file is being made right now, or was left by a run killed just then.
constexpr auto kUnlockedGrace = std::chrono::minutes(1);
// The saves that say which level the player is on: the rehearsal plays that level.
constexpr const char* kLevelSaves[] = {"Cref/currentLevelIndex.sav", "Cref/rndLevelIndex.sav",
                                       "Cref/savesOfLevel.sav"};

#define ORBISK_TRY_VOID(expr)                                                                                \
    if (auto ok_ = (expr); !ok_) return tl::unexpected(ok_.error())

// With lockOfSlot the slot id is mandatory and coordinates are rejected. Otherwise the object may
// hold a slot, a pixel or nothing at all.
LoadResult<ScriptTarget> ReadTarget(const JsonField& f, bool lockOfSlot) {
    ScriptTarget target;
    ORBISK_TRY(object, f.Object());
    ORBISK_TRY_VOID(lockOfSlot ? object.OnlyKeys({"slot"}) : object.OnlyKeys({"slot", "x", "y"}));
    // The slot is looked at first and ends the read, so {"slot": 3, "x": 10, "y": 20} aims at slot
    // 3 and the coordinates go unused.
    if (object["slot"].Present()) {
        ORBISK_TRY(slot, object["slot"].Int());
        target.kind = lockOfSlot ? ScriptTarget::Kind::LockOfSlot : ScriptTarget::Kind::Slot;
        target.slot = slot;
        return target;
    }
    if (lockOfSlot) return object["slot"].Fail("the id of the slot whose buy button to press");
    // Either coordinate leads here and then both are read, so a lone x is not mistaken for an
    // empty target.
    if (object["x"].Present() || object["y"].Present()) {
        ORBISK_TRY(x, object["x"].Float());
        ORBISK_TRY(y, object["y"].Float());
        target.kind = ScriptTarget::Kind::Pixel;
        target.pixel = {x, y};
    }
    // An empty object leaves the target with its default kind.
    return target;
}

LoadResult<ScriptEvent> ReadEvent(const JsonField& f) {
    ScriptEvent e;
    // The path is kept because later errors, raised while checking or playing, have only the event
    // and no longer the JSON.
    e.field = f.Path();
    ORBISK_TRY(object, f.Object());
    ORBISK_TRY_VOID(object.OnlyKeys(
        {"t", "down", "move", "up", "tap", "buy", "call", "card", "key", "keyDown", "keyUp"}));
    ORBISK_TRY(t, object["t"].Double());
    if (t < 0) return object["t"].Fail("a time of zero or more seconds");
    e.t = t;
    struct Kind {
        const char* key;
        ScriptEvent::Type type;
    };
    // "buy" and "card" are plain taps in the end; they differ from "tap" only in how their target
    // is read below.
    static constexpr Kind kinds[] = {
        {"down", ScriptEvent::Type::Down},       {"move", ScriptEvent::Type::Move},
        {"up", ScriptEvent::Type::Up},           {"tap", ScriptEvent::Type::Tap},
        {"buy", ScriptEvent::Type::Tap},         {"call", ScriptEvent::Type::Call},
        {"card", ScriptEvent::Type::Tap},        {"key", ScriptEvent::Type::Key},
        {"keyDown", ScriptEvent::Type::KeyDown}, {"keyUp", ScriptEvent::Type::KeyUp}};
    // Counted first because the loop below takes the first match in table order: an entry with
    // both "down" and "up" would silently lose its "up". A count of zero passes here and reaches
    // the error at the end.
    int given = 0;
    for (const Kind& k : kinds) given += object[k.key].Present() ? 1 : 0;
    if (given > 1) return f.Fail("one event per entry, not " + std::to_string(given));
    for (const Kind& k : kinds) {
        const JsonField body = object[k.key];
        if (!body.Present()) continue;
        e.type = k.type;
        if (e.type == ScriptEvent::Type::Call) {
            ORBISK_TRY_VOID(body.OnlyKeys({"object", "op"}));
            ORBISK_TRY(target, body["object"].NonEmptyString());
            ORBISK_TRY(op, body["op"].NonEmptyString());
            e.object = target;
            e.op = op;
            return e;
        }
        if (e.type == ScriptEvent::Type::Key || e.type == ScriptEvent::Type::KeyDown ||
            e.type == ScriptEvent::Type::KeyUp) {
            ORBISK_TRY(name, body.NonEmptyString());
            const std::optional<Key> key = KeyFromName(name);
            if (!key) return body.Fail("a key name (\"r\", \"s\", \"leftshift\", ...)");
            e.key = *key;
            return e;
        }
        // The type is Tap for three different keys, so the key text has to tell them apart.
        if (std::string_view(k.key) == "card") {
            ORBISK_TRY_VOID(body.OnlyKeys({"name"}));
            ORBISK_TRY(name, body["name"].NonEmptyString());
            if (name != "speed" && name != "add") return body["name"].Fail("\"speed\" or \"add\"");
            e.target.kind = ScriptTarget::Kind::Card;
            e.target.card = name;
            return e;
        }
        const bool isBuy = std::string_view(k.key) == "buy";
        ORBISK_TRY(target, ReadTarget(body, isBuy));
        // A press, release or tap may name no place and lands on empty space, but a move needs
        // somewhere to go.
        if (e.type == ScriptEvent::Type::Move && target.kind == ScriptTarget::Kind::EmptySpace)
            return body.Fail("a target: {\"slot\": id} or {\"x\": .., \"y\": ..}");
        e.target = target;
        return e;
    }
    return f.Fail("one of \"down\", \"move\", \"up\", \"tap\", \"buy\", \"card\", \"call\", \"key\", "
                  "\"keyDown\" or \"keyUp\"");
}

/// The component operation a call event names, or why there is none.
tl::expected<std::pair<Component*, const Operation*>, std::string> FindCall(Engine& engine,
                                                                            const ScriptEvent& e) {
    // Takes the first living component on the object that offers the operation. The pair holds
    // plain pointers into the scene, so use it at once and do not keep it across frames.
    SceneObject* object = engine.GetScene().Find(e.object);
    if (!object) return tl::unexpected("script " + e.field + ": no object '" + e.object + "'");
    for (const auto& c : object->Components())
        if (const Operation* op = FindOperation(c->Operations(), e.op); op && c->IsAlive())
            return std::pair<Component*, const Operation*>{c.get(), op};
    return tl::unexpected("script " + e.field + ": '" + e.object + "' has no operation '" + e.op + "'");
}

bool IsKeyEvent(const ScriptEvent& e) {
    return e.type == ScriptEvent::Type::Key || e.type == ScriptEvent::Type::KeyDown ||
           e.type == ScriptEvent::Type::KeyUp;
}

// Gives null both when there is no slot manager and when no living slot has the id; callers report
// the two alike.
PlacementPoint* SlotById(int id) {
    PlacementPointManager* slots = PlacementPointManager::instance.Get();
    if (!slots) return nullptr;
    for (const auto& ref : slots->GetAllPlacementPoints())
        if (PlacementPoint* p = ref.Get(); p && p->ID() == id) return p;
    return nullptr;
}

} // namespace

LoadResult<std::vector<ScriptEvent>> LoadInputScript(const std::filesystem::path& file) {
    ORBISK_TRY(doc, LoadJsonFile(file));
    return ReadInputScript(*doc);
}

// The first bad entry ends the read with its error, so a partial list is never returned.
LoadResult<std::vector<ScriptEvent>> ReadInputScript(const JsonDocument& doc) {
    const JsonField root = JsonField::Root(doc);
    ORBISK_TRY(count, root.ArraySize());
    std::vector<ScriptEvent> events;
    for (std::size_t i = 0; i < count; ++i) {
        ORBISK_TRY(e, ReadEvent(root[i]));
        events.push_back(std::move(e));
    }
    // Events at the same time keep their written order.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
    return events;
}

// Gives the screen point a finger must touch to hit the target now. Set carrying when a piece is
// being dragged, since the piece does not sit right under the finger.
tl::expected<Vec2, std::string> ScreenPointOf(Engine& engine, const ScriptTarget& target, bool carrying) {
    Camera* cam = GameManager::Cam.Get();
    // For empty space a 1000 x 2000 screen gives the point (500, 60).
    const Vec2 screen{static_cast<float>(engine.GetScreen().Width()),
                      static_cast<float>(engine.GetScreen().Height())};
    switch (target.kind) {
    case ScriptTarget::Kind::Pixel:
        return target.pixel;
    case ScriptTarget::Kind::EmptySpace:
        // Above the top line of the board: nothing there takes a press.
        return Vec2{screen.x * 0.5f, screen.y * 0.03f};
    case ScriptTarget::Kind::Card: {
        std::vector<UpgradeCard*> cards;
        engine.GetScene().FindComponents(cards);
        for (UpgradeCard* card : cards) {
            // Any card that is not an UpgradeCardAdd counts as "speed".
            const bool isAdd = dynamic_cast<UpgradeCardAdd*>(card) != nullptr;
            if (isAdd != (target.card == "add")) continue;
            // Climbs from the card itself to the nearest canvas above it, which is needed to
            // convert the rectangle to pixels. A card under no canvas is passed over and the
            // search goes on.
            for (Transform* t = &card->GetTransform(); t; t = t->Parent())
                if (UiCanvas* canvas = t->Object().GetComponent<UiCanvas>()) {
                    // Aims at the middle: a rectangle at (100, 200) sized 300 x 80 gives (250,
                    // 240) in canvas units.
                    const Rect r = canvas->RectOf(card->Owner());
                    return canvas->CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
                }
        }
        return tl::unexpected("no " + target.card + " card on the screen");
    }
    case ScriptTarget::Kind::Slot:
    case ScriptTarget::Kind::LockOfSlot:
        break;
    }
    PlacementPoint* slot = SlotById(target.slot);
    if (!slot) return tl::unexpected("no slot with id " + std::to_string(target.slot));
    // Checked only here, since pixels, empty space and cards are resolved without the camera.
    if (!cam) return tl::unexpected(std::string("no camera to aim at slot ") + std::to_string(target.slot));
    Vec3 world = slot->GetTransform().Position();
    // The buy button is aimed at through the lock's own position, which need not be the slot's. A
    // slot without a lock also ends in the error, as the cast of null gives null.
    if (target.kind == ScriptTarget::Kind::LockOfSlot) {
        UnlockSystem* lock = dynamic_cast<UnlockSystem*>(slot->GetUnlockSystem());
        if (!lock) return tl::unexpected("slot " + std::to_string(target.slot) + " has no lock");
        world = lock->GetTransform().Position();
    }
    if (carrying && target.kind == ScriptTarget::Kind::Slot) {
        // The hover ray runs from the camera through the drag point, which sits at the
        // carry depth under the finger and then a little further up the board. Find the
        // finger point whose drag point lies on the line from the camera to the slot.
        const Vec3 c = cam->GetTransform().Position();
        const Vec3 forward = cam->GetTransform().Forward();
        const Vec3 lift{0, 0, DragHandler::kCarryLift};
        const float along = Dot(world - c, forward);
        // Skipped for a slot level with or behind the camera, where the division would blow up or
        // flip sign; the slot's own position is then projected.
        if (along > 1e-3f) {
            // u is how far along the camera-to-slot line the drag point lies. With the slot 40
            // deep, a carry depth of 20 and a lift adding 2 of depth, u is 22 / 40 = 0.55; taking
            // the lift off again leaves the finger point at depth 20.
            const float u = (DragHandler::kCarryDepth + Dot(lift, forward)) / along;
            world = c + (world - c) * u - lift;
        }
    }
    const Vec3 p = cam->WorldToScreenPoint(world);
    return Vec2{p.x, p.y};
}

namespace {

// Only resolves names and sends no input, so whatever a script refers to must already exist when
// the level starts, even if its event comes much later. Keys name nothing in the scene and are
// skipped.
tl::expected<void, std::string> CheckScriptInLevel(Engine& engine, const std::vector<ScriptEvent>& events) {
    for (const ScriptEvent& e : events) {
        if (e.type == ScriptEvent::Type::Call) {
            if (auto call = FindCall(engine, e); !call) return tl::unexpected(call.error());
            continue;
        }
        if (IsKeyEvent(e)) continue;
        if (auto at = ScreenPointOf(engine, e.target); !at)
            return tl::unexpected("script " + e.field + ": " + at.error());
    }
    return {};
}

// Removes the scratch folders of rehearsals that a kill stopped: ours by name, and not in use (nobody
// holds their lock file, or they have none and are older than a minute).
void RemoveStaleRehearsals(const std::filesystem::path& temp) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != kRehearsalPrefix.size() + kRehearsalSuffix || name.rfind(kRehearsalPrefix, 0) != 0)
            continue;
        std::error_code entry;
        if (!fs::is_directory(fs::symlink_status(it->path(), entry))) continue;
        const fs::path lock = it->path() / kInUseFile;
        const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
        bool stale = false;
        if (fd >= 0) {
            stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            ::close(fd);
        } else {
            const auto made = fs::last_write_time(it->path(), entry);
            stale = !entry && fs::file_time_type::clock::now() - made > kUnlockedGrace;
        }
        if (stale) fs::remove_all(it->path(), entry);
    }
}

// The player's level saves, copied into the scratch folder so that the rehearsal plays the level the
// saves are at. Only read: a damaged one is set aside in the scratch folder, never in the player's.
void CopyLevelSaves(const CommandLine& cl, const std::filesystem::path& scratch) {
    namespace fs = std::filesystem;
    const fs::path from = cl.dataDir ? fs::path(*cl.dataDir) : DataFolder::DefaultRootFromEnvironment();
    std::error_code ec;
    fs::create_directories(scratch / "Cref", ec);
    for (const char* save : kLevelSaves) {
        std::error_code entry;
        if (fs::is_regular_file(fs::symlink_status(from / save, entry)))
            fs::copy_file(from / save, scratch / save, entry);
    }
}

tl::expected<void, std::string> RehearseScript(const CommandLine& cl,
                                               const std::vector<ScriptEvent>& events) {
    // The rehearsal starts the same game and level on a scratch folder of its own,
    // so the player's saves are not written by it; it reads only which level they are at.
    // mkdtemp picks a name no other run uses, in the orbisk-<label>.XXXXXX scheme of the tests.
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (!ec) RemoveStaleRehearsals(temp);
    std::string name = (temp / (std::string(kRehearsalPrefix) + "XXXXXX")).string();
    if (ec || ::mkdtemp(name.data()) == nullptr)
        return tl::unexpected(std::string("cannot check the script: no temporary folder"));
    const std::filesystem::path scratch = name;
    // Held for as long as the rehearsal runs, so that another run's clean-up leaves the folder alone.
    const int inUse = ::open((scratch / kInUseFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (inUse >= 0) (void)::flock(inUse, LOCK_EX);
    CopyLevelSaves(cl, scratch);
    CommandLine rehearsal = cl;
    rehearsal.dataDir = scratch.string();
    rehearsal.script.reset();
    rehearsal.dumpState.reset();
    rehearsal.screenshot.reset();
    tl::expected<void, std::string> verdict = {};
    {
        DataFolder::Options quiet;
        quiet.report = [](const std::string&) {};
        auto game = Game::Start(rehearsal, std::move(quiet));
        if (!game) {
            verdict = tl::unexpected(game.error());
        } else {
            Engine& engine = (*game)->GetEngine();
            for (int frame = 0; frame < kRehearsalFrames && !LevelManager::instance; ++frame)
                (*game)->Frame(kRehearsalStep);
            (*game)->Frame(kRehearsalStep); // the level's own first frame
            if (!LevelManager::instance)
                verdict = tl::unexpected(std::string("cannot check the script: the level never started"));
            else
                verdict = CheckScriptInLevel(engine, events);
        }
    }
    std::filesystem::remove_all(scratch, ec);
    if (inUse >= 0) ::close(inUse);
    return verdict;
}

} // namespace

// Three outcomes: an empty optional when no script was asked for, a player when it passed the
// check, or an error text.
tl::expected<std::optional<ScriptPlayer>, std::string> LoadScriptPlayer(const CommandLine& cl) {
    if (!cl.script) return std::optional<ScriptPlayer>();
    auto events = LoadInputScript(*cl.script);
    if (!events) return tl::unexpected(events.error().Message());
    if (auto checked = RehearseScript(cl, *events); !checked) return tl::unexpected(checked.error());
    return std::optional<ScriptPlayer>(ScriptPlayer(std::move(*events)));
}

// The events must already be sorted by time, since playback only moves forward and stops at the
// first one not yet due.
ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

tl::expected<void, std::string> ScriptPlayer::BeforeFrame(Engine& engine, double frameTime) {
    Input& input = engine.GetInput();
    // Sends everything due, so one long frame may play several events. The tolerance absorbs
    // rounding in summed frame times: an event at 0.5 s still plays in a frame at 0.4999999 s.
    while (next_ < events_.size() && events_[next_].t <= frameTime + 1e-6) {
        const ScriptEvent& e = events_[next_++];
        if (e.type == ScriptEvent::Type::Call) {
            auto call = FindCall(engine, e);
            if (!call) return tl::unexpected(call.error());
            // Runs right here, so later events of the same frame see whatever the call changed.
            Callback(*call->first, call->second->thunk)();
            continue;
        }
        if (IsKeyEvent(e)) {
            // "key" passes both conditions and is pressed and released within one frame; "keyDown"
            // and "keyUp" pass one each, which lets a script hold a key over several frames.
            if (e.type != ScriptEvent::Type::KeyUp) input.OnKeyDown(e.key);
            if (e.type != ScriptEvent::Type::KeyDown) input.OnKeyUp(e.key);
            continue;
        }
        DragHandler* drag = DragHandler::instance.Get();
        // Asked anew for each event, as an earlier one may have changed what is held. Down and Tap
        // start a new press, so they aim straight at the target.
        const bool carrying = drag && drag->CurrentDraggable() &&
                              (e.type == ScriptEvent::Type::Move || e.type == ScriptEvent::Type::Up);
        auto at = ScreenPointOf(engine, e.target, carrying);
        if (!at) return tl::unexpected("script " + e.field + ": " + at.error());
        switch (e.type) {
        case ScriptEvent::Type::Down:
            input.OnPointerDown(*at);
            break;
        case ScriptEvent::Type::Move:
            input.OnPointerMove(*at);
            break;
        case ScriptEvent::Type::Up:
            input.OnPointerUp(*at);
            break;
        case ScriptEvent::Type::Tap:
            input.OnPointerDown(*at);
            input.OnPointerUp(*at);
            break;
        // These types were handled above and do not get this far.
        case ScriptEvent::Type::Call:
        case ScriptEvent::Type::Key:
        case ScriptEvent::Type::KeyDown:
        case ScriptEvent::Type::KeyUp:
            break;
        }
    }
    return {};
}

} // namespace orbisk
