// The simulator on the real game: its players' moves are legal and do what the players expected, a run
// repeats exactly for its seed, a run of long frames plays the game a run of single frames plays, and the
// dead-end check tells a locked board from a live one.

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
    EXPECT_EQ(out->summary["long_frames"]["pay_changed"], 0) << "a long frame that could have paid otherwise";
}

TEST_P(SimPlayer, LongFramesPlayTheGameItsFramesPlay) {
    const char* policy = GetParam().policy;
    RunConfig frameByFrame = Short(policy, 3, 2);
    frameByFrame.idleStep = frameByFrame.dt;
    auto single = PlayRun(frameByFrame);
    auto longer = PlayRun(Short(policy, 3, 2));
    ASSERT_TRUE(single && longer);
    EXPECT_EQ(longer->csv, single->csv);
    EXPECT_EQ(longer->summary["milestones"], single->summary["milestones"]);
    EXPECT_EQ(longer->summary["gestures"], single->summary["gestures"]);
    EXPECT_EQ(longer->play, single->play);
    EXPECT_EQ(longer->gameFrames, single->gameFrames);
    EXPECT_EQ(single->summary["long_frames"]["taken"], 0);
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

INSTANTIATE_TEST_SUITE_P(
    EveryPlayer, SimPlayer,
    ::testing::Values(PlayerCase{"greedy", true, true}, PlayerCase{"greedy-idle", false, true},
                      PlayerCase{"casual", false, true}, PlayerCase{"hoarder", true, false},
                      PlayerCase{"slots-first", true, true}, PlayerCase{"never-merge", true, false},
                      PlayerCase{"random", true, true}),
    [](const ::testing::TestParamInfo<PlayerCase>& player) {
        std::string name = player.param.policy;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

// A data folder holding a board save and the counters that go with it: the slots bought, the speed card at
// its top rank. Lines of five (ids 0-24), then the tray (ids 25-28); a digit is a piece, '.' an empty slot,
// '#' a slot still locked.
class CraftedSave : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir_ / "Cref"); }

    void Write(const std::string& file, const std::string& json) {
        auto record = SaveRecordFromJsonText(json);
        ASSERT_TRUE(record) << record.error();
        ASSERT_TRUE(orbisk::WriteFileAtomic(dir_ / file, WriteSaveRecord(*record)));
    }

    void WriteBoard(const std::vector<std::string>& lines, const std::string& tray) {
        nlohmann::json entries = nlohmann::json::array();
        int bought = 0;
        auto add = [&entries](char c) {
            const bool full = c >= '0' && c <= '9';
            entries.push_back({{"isFull", full},
                               {"level", full ? c - '0' : -1},
                               {"isUnlocked", c != '#'},
                               {"ID", static_cast<int>(entries.size())}});
        };
        for (const std::string& line : lines) {
            for (char c : line) add(c);
            // The first slot of a line is open from the start; the others are bought.
            for (std::size_t i = 1; i < line.size(); ++i) bought += line[i] != '#';
        }
        for (char c : tray) add(c);
        const nlohmann::json board = {{"record", "MainSaveLoad"},
                                      {"SAVEVERSION", 1},
                                      {"capacity", 32},
                                      {"version", 1},
                                      {"SavedPlacementReferences", entries}};
        Write("MainSaveLoad.dat", board.dump());
        Write("Cref/unlockLevel.sav",
              nlohmann::json{{"record", "CrefINTSaveReference"}, {"Value", bought}, {"ID", "unlockLevel"}}
                  .dump());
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

// Sixes everywhere but the last column of four lines, which spawns stopped feeding: every slot bought and
// full, a complete level.
const std::vector<std::string> kFinishedLines{"66666", "66661", "66661", "66661", "66661"};
// A line led by a zero pays nothing and no spawn makes a zero: a board of zeros with a lock left that no
// income will ever pay for, and no move that changes it. Play cannot come to it; it is what the screen
// reads as a dead end.
const std::vector<std::string> kSilentLines{"0000#", "00000", "00000", "00000", "00000"};

TEST_F(CraftedSave, WhatTheScreenAllows) {
    struct Case {
        const char* name;
        const std::vector<std::string>& lines;
        std::string tray;
        const char* ways;
    };
    const Case cases[] = {
        {"a complete level with a full tray, no pair and no match", kFinishedLines, "2345", "next"},
        {"a complete level, a tray piece matching a board piece", kFinishedLines, "2346", "merge, next"},
        {"a complete level, a pair on the tray", kFinishedLines, "2335", "merge, next"},
        {"a silent board, a lock left, a full tray without a pair", kSilentLines, "2345", "none"},
        {"a silent board with a pair on the tray", kSilentLines, "2335", "merge"},
    };
    for (const Case& c : cases) {
        WriteBoard(c.lines, c.tray);
        EXPECT_EQ(WaysOnScreen(), c.ways) << c.name;
    }
}

TEST_F(CraftedSave, ACompleteLevelLeadsToTheNextThroughItsButton) {
    WriteBoard(kFinishedLines, "2345");
    RunConfig config = Short("greedy", 1, 1);
    config.spanSeconds = 30;
    config.dataDir = dir_.Path().string();
    auto out = PlayRun(config);
    ASSERT_TRUE(out) << out.error();
    const nlohmann::json& s = out->summary;
    EXPECT_TRUE(s["dead_ends"].empty()) << s["dead_ends"].dump();
    EXPECT_EQ(s["gestures"]["buttons"], 1);
    const nlohmann::json& complete = s["milestones"]["board_complete"];
    ASSERT_GE(complete.size(), 1u) << complete.dump();
    EXPECT_LE(complete[0]["t"].get<double>(), 1.0);
    EXPECT_EQ(complete[0]["level"], 0);
    const nlohmann::json& levels = s["milestones"]["levels"];
    ASSERT_EQ(levels.size(), 1u) << levels.dump();
    EXPECT_EQ(levels[0]["level"], 1);
    // The next level starts afresh and its player buys there; the CSV's last row is on it.
    EXPECT_EQ(s["final"]["level_index"], 1);
    EXPECT_GT(s["final"]["purchases"].get<int>(), 0);
    const std::string& csv = out->csv;
    const std::string last = csv.substr(csv.rfind('\n', csv.size() - 2) + 1);
    EXPECT_NE(last.find(",1,"), std::string::npos) << last;
}

TEST_F(CraftedSave, ADeadEndIsSeenFromTheStartAndNothingChangesIt) {
    WriteBoard(kSilentLines, "2345");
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
    EXPECT_EQ(dead[0]["state"]["lines"], nlohmann::json(kSilentLines));
    EXPECT_EQ(out->summary["final"]["purchases"], 0);
    EXPECT_TRUE(out->summary["milestones"]["board_complete"].empty());
}

} // namespace
