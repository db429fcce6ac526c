// The simulator on the real game: its players' moves are legal and do what the players expected, a run
// repeats exactly for its seed, and the dead-end check tells a locked board from a live one.

#include "DeadEnd.h"
#include "SimRun.h"

#include "SaveRecordJson.h"
#include "TempDir.h"
#include "app/Game.h"
#include "platform/storage/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace orbisk::sim;
namespace fs = std::filesystem;

// Short runs: long enough for every player to place, merge and buy a few times.
constexpr double kShortMinutes = 3;

RunConfig Short(const std::string& policy, std::uint64_t seed, double minutes = kShortMinutes) {
    RunConfig c;
    c.policy = policy;
    c.seed = seed;
    c.hours = minutes / 60;
    c.assetDir = ORBISK_ASSET_DIR;
    return c;
}

// One player per test, so that each has its own time limit and they run side by side.
struct PlayerCase {
    const char* policy;
    bool taps;
    bool merges;
};

class SimPlayer : public ::testing::TestWithParam<PlayerCase> {};

TEST_P(SimPlayer, MovesAreLegalAndDoWhatThePlayerExpected) {
    const PlayerCase& c = GetParam();
    auto out = PlayRun(Short(c.policy, 2));
    ASSERT_TRUE(out) << out.error();
    const nlohmann::json& g = out->summary["gestures"];
    EXPECT_EQ(g["illegal"], 0);
    // The board after every drag is the one the player's model of the rules foresaw.
    EXPECT_EQ(g["drag_mismatches"], 0) << g["first_mismatch"].dump();
    EXPECT_EQ(g["missed_pickups"], 0);
    EXPECT_GT(g["drags"].get<int>(), 0);
    EXPECT_EQ(g["taps"].get<int>() > 0, c.taps);
    EXPECT_EQ(g["merges"].get<int>() > 0, c.merges);
    EXPECT_GT(out->summary["final"]["purchases"].get<int>(), 0);
}

TEST_P(SimPlayer, ASeedRepeatsExactly) {
    const char* policy = GetParam().policy;
    // Two minutes hold drags, merges and purchases, each of which would show a difference.
    auto a = PlayRun(Short(policy, 5, 2));
    auto b = PlayRun(Short(policy, 5, 2));
    auto other = PlayRun(Short(policy, 6, 2));
    ASSERT_TRUE(a && b && other);
    EXPECT_EQ(a->csv, b->csv);
    EXPECT_NE(a->csv, other->csv) << "the seed should matter";
}

INSTANTIATE_TEST_SUITE_P(EveryPlayer, SimPlayer,
                         ::testing::Values(PlayerCase{"greedy", true, true},
                                           PlayerCase{"greedy-idle", false, true},
                                           PlayerCase{"casual", false, true},
                                           PlayerCase{"hoarder", true, false},
                                           PlayerCase{"random", true, true}),
                         [](const ::testing::TestParamInfo<PlayerCase>& player) {
                             std::string name = player.param.policy;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

// A data folder holding a board save and the counters of a finished board: every slot bought, the speed
// card at its top rank. Lines of five (ids 0-24), then the tray (ids 25-28).
class CraftedSave : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir_ / "Cref"); }

    void Write(const std::string& file, const std::string& json) {
        auto record = SaveRecordFromJsonText(json);
        ASSERT_TRUE(record) << record.error();
        ASSERT_TRUE(orbisk::WriteFileAtomic(dir_ / file, WriteSaveRecord(*record)));
    }

    void WriteFinishedBoard(const std::vector<std::string>& lines, const std::string& tray) {
        nlohmann::json entries = nlohmann::json::array();
        auto add = [&entries](char c) {
            const bool full = c >= '0' && c <= '9';
            entries.push_back({{"isFull", full},
                               {"level", full ? c - '0' : -1},
                               {"isUnlocked", true},
                               {"ID", static_cast<int>(entries.size())}});
        };
        for (const std::string& line : lines)
            for (char c : line) add(c);
        for (char c : tray) add(c);
        const nlohmann::json board = {{"record", "MainSaveLoad"},
                                      {"SAVEVERSION", 1},
                                      {"capacity", 32},
                                      {"version", 1},
                                      {"SavedPlacementReferences", entries}};
        Write("MainSaveLoad.dat", board.dump());
        Write("Cref/unlockLevel.sav", R"({"record":"CrefINTSaveReference","Value":20,"ID":"unlockLevel"})");
        Write("Cref/speedUpgrade.sav", R"({"record":"CrefINTSaveReference","Value":8,"ID":"speedUpgrade"})");
    }

    // What the dead-end check sees on the screen once the saved level is up.
    std::string WaysOnScreen() {
        orbisk::CommandLine cl;
        cl.headless = true;
        cl.dataDir = dir_.Path().string();
        cl.assetDir = ORBISK_ASSET_DIR;
        auto game = orbisk::Game::Start(cl);
        if (!game) return "no game: " + game.error();
        if (auto up = PlayUntilLevel(**game); !up) return up.error();
        for (int i = 0; i < 30; ++i) (*game)->Frame(1.0f / 30.0f);
        auto view = ReadBoard((*game)->GetEngine(), (*game)->Data(), true);
        if (!view) return "no board";
        return AnalyseLiveness(*view, static_cast<int>(view->otherButtons.size())).Describe();
    }

    orbisk::testing::TempDir dir_{"unit-sim"};
};

// Sixes everywhere but the last column of four lines, which spawns stopped feeding.
const std::vector<std::string> kFinishedLines{"66666", "66661", "66661", "66661", "66661"};

TEST_F(CraftedSave, WhatTheScreenAllows) {
    struct Case {
        const char* name;
        std::string tray;
        const char* ways;
    };
    const Case cases[] = {
        {"a full tray without a pair or a match on the board", "2345", "none"},
        {"a tray piece matching a board piece", "2346", "merge"},
        {"a pair on the tray", "2335", "merge"},
    };
    for (const Case& c : cases) {
        WriteFinishedBoard(kFinishedLines, c.tray);
        EXPECT_EQ(WaysOnScreen(), c.ways) << c.name;
    }
}

TEST_F(CraftedSave, ALockedBoardIsADeadEndFromTheStartAndNothingChangesIt) {
    WriteFinishedBoard(kFinishedLines, "2345");
    // A short span for a short run (a real one is five minutes): the watch is the same.
    RunConfig config = Short("greedy", 1, 1);
    config.spanSeconds = 30;
    config.dataDir = dir_.Path().string();
    auto out = PlayRun(config);
    ASSERT_TRUE(out) << out.error();
    const nlohmann::json& dead = out->summary["dead_ends"];
    ASSERT_EQ(dead.size(), 1u) << dead.dump();
    EXPECT_LE(dead[0]["start"].get<double>(), 1.0);
    EXPECT_TRUE(dead[0]["end"].is_null()) << "it lasts to the end of the run";
    EXPECT_GE(dead[0]["seconds"].get<double>(), 59.0);
    EXPECT_EQ(dead[0]["state"]["lines"], nlohmann::json(kFinishedLines));
    EXPECT_EQ(out->summary["final"]["purchases"], 0);
    // Every slot bought and full: the board is complete, once, from the start.
    const nlohmann::json& complete = out->summary["milestones"]["board_complete"];
    ASSERT_EQ(complete.size(), 1u) << complete.dump();
    EXPECT_LE(complete[0]["t"].get<double>(), 1.0);
}

} // namespace
