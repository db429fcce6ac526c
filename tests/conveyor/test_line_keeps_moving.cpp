// The production line of the first level played for minutes on a busy board
// (every line paying, the pulse near its top speed, a tap four times a
// second that keeps the belts at three times their resting speed), under the
// frame times of a steady display and of a browser tab. The line is full all
// the time there: the spawner holds back at its limit of live objects and
// carts fill as fast as they can. Whatever the frame times, objects must go
// on being made and carts must go on leaving; a cart left waiting for an
// object that cannot come, with every live object heaped in and over it,
// stops both for good.

#include "SaveRecordJson.h"
#include "TempDir.h"
#include "app/FrameTimes.h"
#include "app/Game.h"
#include "app/InputScript.h"
#include "conveyor/ConveyorManager.h"
#include "conveyor/ConveyorObjectSpawer.h"
#include "conveyor/ObjectDepotManager.h"
#include "core/SaveRecord.h"
#include "platform/storage/AtomicFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace orbisk {
namespace {

// Game time played; the logo takes the first three seconds.
constexpr double kPlaySeconds = 300;
constexpr double kFirstTap = 3.5;
constexpr double kTapEvery = 0.25;
// The longest a busy line may go without making an object or sending a cart off. A cart
// takes two seconds to drive in and half a second to leave once loaded; on this board one
// fills in a few seconds.
constexpr double kLongestQuiet = 20;
// A fixed time of day, so that no earnings for time away are paid.
constexpr double kNow = 1.7e9;

// A board well into the first level: five lines that all pay, every slot bought and the
// speed card near its top.
const std::vector<std::string> kBusyBoard{"34567", "2891.", "5555.", "123..", "98765"};
constexpr int kSpeedRank = 7;
constexpr int kUnlocks = 18;

void WriteRecord(const std::filesystem::path& file, const nlohmann::json& json) {
    auto record = SaveRecordFromJson(json);
    ASSERT_TRUE(record) << record.error();
    ASSERT_TRUE(WriteFileAtomic(file, WriteSaveRecord(*record)));
}

void WriteBusyBoard(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "Cref");
    nlohmann::json slots = nlohmann::json::array();
    auto add = [&slots](char c) {
        const bool full = c >= '0' && c <= '9';
        slots.push_back({{"isFull", full},
                         {"level", full ? c - '0' : -1},
                         {"isUnlocked", c != '#'},
                         {"ID", static_cast<int>(slots.size())}});
    };
    for (const std::string& line : kBusyBoard)
        for (char c : line) add(c);
    for (char c : std::string("....")) add(c); // the tray
    WriteRecord(dir / "MainSaveLoad.dat", {{"record", "MainSaveLoad"},
                                           {"SAVEVERSION", 1},
                                           {"capacity", 32},
                                           {"version", 29},
                                           {"SavedPlacementReferences", slots}});
    auto counter = [&dir](const char* id, int value) {
        WriteRecord(dir / "Cref" / (std::string(id) + ".sav"),
                    {{"record", "CrefINTSaveReference"}, {"Value", value}, {"ID", id}});
    };
    counter("speedUpgrade", kSpeedRank);
    counter("unlockLevel", kUnlocks);
}

std::vector<ScriptEvent> Taps() {
    std::vector<ScriptEvent> taps;
    for (double t = kFirstTap; t < kPlaySeconds; t += kTapEvery) {
        ScriptEvent tap;
        tap.type = ScriptEvent::Type::Tap;
        tap.t = t;
        taps.push_back(tap);
    }
    return taps;
}

// What the line did over a run: how much it made and the longest stretches of game time in
// which no object was made and no cart was sent off.
struct LineRun {
    int objectsMade = 0;
    int cartsMade = 0;
    double longestWithoutObject = 0;
    double longestWithoutCart = 0;
};

LineRun PlayBusy(const std::filesystem::path& dataDir, FrameTimes times) {
    CommandLine cl;
    cl.headless = true;
    cl.dataDir = dataDir.string();
    cl.assetDir = ORBISK_ASSET_DIR;
    cl.now = kNow;
    auto game = Game::Start(cl);
    EXPECT_TRUE(game) << (game ? "" : game.error());
    if (!game) return {};
    Engine& engine = (*game)->GetEngine();
    const Clock& clock = engine.GetClock();
    ScriptPlayer taps(Taps());
    LineRun run;
    double lastObject = 0, lastCart = 0;
    while (clock.Time() < kPlaySeconds) {
        const float dt = times.Next();
        auto applied = taps.BeforeFrame(engine, clock.Time() + std::min(dt, clock.MaximumDeltaTime()));
        EXPECT_TRUE(applied) << (applied ? "" : applied.error());
        (*game)->Frame(dt);
        const ConveyorManager* line = ConveyorManager::instance.Get();
        if (!line) continue; // the logo
        const int made = line->conveyorObjectSpawer->ObjectsMade();
        const int carts = line->objectDepotManager->DepotsMade();
        if (made != run.objectsMade) lastObject = clock.Time();
        if (carts != run.cartsMade) lastCart = clock.Time();
        run.objectsMade = made;
        run.cartsMade = carts;
        if (lastObject == 0 || lastCart == 0) continue; // before the line's first object and cart
        run.longestWithoutObject = std::max(run.longestWithoutObject, clock.Time() - lastObject);
        run.longestWithoutCart = std::max(run.longestWithoutCart, clock.Time() - lastCart);
    }
    return run;
}

struct Pattern {
    const char* name;
    FrameTimes times;
};

void PrintTo(const Pattern& p, std::ostream* out) { *out << p.name; }

class BusyLine : public ::testing::TestWithParam<Pattern> {};

TEST_P(BusyLine, KeepsMakingObjectsAndSendingCartsOff) {
    const testing::TempDir dir("unit-line");
    WriteBusyBoard(dir.Path());
    const LineRun run = PlayBusy(dir.Path(), GetParam().times);
    const std::string seen =
        std::to_string(run.objectsMade) + " objects and " + std::to_string(run.cartsMade) + " carts made";
    EXPECT_LT(run.longestWithoutObject, kLongestQuiet) << "no object made for a while; " << seen;
    EXPECT_LT(run.longestWithoutCart, kLongestQuiet) << "no cart sent off for a while; " << seen;
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, BusyLine,
                         ::testing::Values(Pattern{"steady30", FrameTimes::Fixed(1.0f / 30.0f)},
                                           Pattern{"steady60", FrameTimes::Fixed(1.0f / 60.0f)},
                                           Pattern{"steady120", FrameTimes::Fixed(1.0f / 120.0f)},
                                           Pattern{"jitter1", FrameTimes::Jittered(1, false)},
                                           Pattern{"jitter2", FrameTimes::Jittered(2, false)},
                                           Pattern{"stalls1", FrameTimes::Jittered(1, true)},
                                           Pattern{"stalls2", FrameTimes::Jittered(2, true)},
                                           Pattern{"stalls3", FrameTimes::Jittered(3, true)}),
                         [](const ::testing::TestParamInfo<Pattern>& p) {
                             return std::string(p.param.name);
                         });

} // namespace
} // namespace orbisk
