/*
 * Loads the game's data from a scratch copy of the asset folder and checks the rule for earnings
 * while away and the two-step reading of levels. LoadWith edits the parsed game.json in memory,
 * writes it over the copy and calls LoadGameData. LevelLoading::Later leaves the levels out until
 * LoadGameLevels adds them to the same GameData.
 */
#include "TempDir.h"

#include "app/GameData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace orbisk {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the game's data files whose game.json each case changes before loading.
class GameFiles : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(ORBISK_ASSET_DIR, dir.Path(), fs::copy_options::recursive);
        std::ifstream in(dir / "game.json");
        // With exceptions off, a parse failure gives a discarded value instead of throwing.
        shipped = json::parse(in, nullptr, false);
    }

    // Every call starts from the json parsed in SetUp, so changes to game.json do not add up.
    // Changes a test makes to other files in the folder stay for its later calls.
    LoadResult<std::unique_ptr<GameData>> LoadWith(const std::function<void(json&)>& change,
                                                   LevelLoading levels = LevelLoading::WithTheRest) {
        json game = shipped;
        change(game);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadGameData opens it.
        std::ofstream(dir / "game.json") << game.dump();
        return LoadGameData(dir.Path(), nullptr, {}, levels);
    }

    testing::TempDir dir{"unit-game-data"};
    json shipped;
};

TEST_F(GameFiles, TheShippedAwayRuleLoads) {
    auto data = LoadWith([](json&) {});
    ASSERT_TRUE(data) << data.error().Message();
    ASSERT_TRUE((*data)->away);
    EXPECT_EQ((*data)->away->incomeFraction, 0.5);
    EXPECT_EQ((*data)->away->capSeconds, 7200);
    ASSERT_NE((*data)->lastSeen, nullptr);
    EXPECT_EQ((*data)->lastSeen->Id, "lastSeen");
    auto without = LoadWith([](json& g) { g.erase("away"); });
    ASSERT_TRUE(without) << without.error().Message();
    EXPECT_FALSE((*without)->away) << "no rule, no earnings while away";
}

TEST_F(GameFiles, ABadAwayRuleIsRefusedNamingItsField) {
    struct Case {
        const char* key;
        json value;
        const char* message;
    };
    // Each row sets one key of the shipped rule and keeps the rest, so the outcome also depends on
    // shipped values: 30 seconds is refused only as long as minimumSeconds is 30 or more. The last
    // row adds a key instead of changing one.
    const Case cases[] = {
        {"incomeFraction", 1.5, "away.incomeFraction: expected a share of the income from 0 to 1"},
        {"incomeFraction", "half", "away.incomeFraction: expected a number"},
        {"capSeconds", 30, "away.capSeconds: expected a number of seconds above minimumSeconds"},
        {"minimumSeconds", -1, "away.minimumSeconds: expected a number of seconds of 0 or more"},
        {"saveEverySeconds", 0, "away.saveEverySeconds: expected a number of seconds above 0"},
        {"lastSeen", "currentLevelIndex", "away.lastSeen: expected the Id of a LONG variable"},
        {"capSecond", 7200, "away.capSecond: expected no such key"},
    };
    for (const Case& c : cases) {
        auto data = LoadWith([&c](json& g) { g["away"][c.key] = c.value; });
        ASSERT_FALSE(data) << c.key;
        const std::string message = data.error().Message();
        EXPECT_NE(message.find(std::string("game.json: ") + c.message), std::string::npos) << message;
    }
}

// The web page reads the levels after its first frame: the same levels, and a broken level file is
// reported then instead of at start.
TEST_F(GameFiles, LevelsReadLaterAreTheSameAndReportTheirErrorsThen) {
    auto now = LoadWith([](json&) {});
    ASSERT_TRUE(now) << now.error().Message();
    auto later = LoadWith([](json&) {}, LevelLoading::Later);
    ASSERT_TRUE(later) << later.error().Message();
    EXPECT_TRUE((*later)->levels.empty());
    EXPECT_FALSE((*later)->generated) << "the rules of the generated levels come with the level files";
    // Fills levels, randomLevels and generated in the object loaded above.
    ASSERT_TRUE(LoadGameLevels(**later, dir.Path()));
    ASSERT_EQ((*later)->levels.size(), (*now)->levels.size());
    ASSERT_EQ((*later)->randomLevels.size(), (*now)->randomLevels.size());
    ASSERT_TRUE((*now)->generated && (*later)->generated);
    EXPECT_EQ((*later)->generated->LevelFile(9).root, (*now)->generated->LevelFile(9).root);
    for (std::size_t i = 0; i < (*now)->levels.size(); ++i)
        EXPECT_EQ((*later)->levels[i].name, (*now)->levels[i].name) << i;

    // A lone brace is incomplete JSON. Only the loads from here on meet it, as the two results
    // above were already read.
    std::ofstream(dir / "levels/level2.json") << "{";
    auto broken = LoadWith([](json&) {}, LevelLoading::Later);
    ASSERT_TRUE(broken) << "the level files are not read yet";
    auto levels = LoadGameLevels(**broken, dir.Path());
    ASSERT_FALSE(levels);
    EXPECT_NE(levels.error().Message().find("level2.json"), std::string::npos) << levels.error().Message();
}

} // namespace
} // namespace orbisk
