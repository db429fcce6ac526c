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
        shipped = json::parse(in, nullptr, false);
    }

    LoadResult<std::unique_ptr<GameData>> LoadWith(const std::function<void(json&)>& change) {
        json game = shipped;
        change(game);
        std::ofstream(dir / "game.json") << game.dump();
        return LoadGameData(dir.Path(), nullptr);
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

} // namespace
} // namespace orbisk
