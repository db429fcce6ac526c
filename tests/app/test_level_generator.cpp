/*
 * Checks the boards made for level indices past the authored levels. LoadWith writes a changed
 * game.json into a scratch copy and loads it; the loaded GameData then holds a LevelGenerator,
 * whose LevelFile gives the json of a board for an index and whose Generate gives a
 * LevelDescription for it. The tests compare boards with those before them, with figures worked
 * out by hand and at the largest index, and end with rules that make the load itself fail. Indices
 * count from 0, so with six authored levels the first generated board has index 6.
 */
#include "app/LevelGenerator.h"

#include "app/GameData.h"
#include "progression/UnlockCost.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <tuple>

namespace orbisk {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}

// A copy of the game's data files whose game.json each case may change before loading.
class LevelsPastTheAuthored : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(ORBISK_ASSET_DIR, dir.Path(), fs::copy_options::recursive);
        std::ifstream in(dir / "game.json");
        shipped = json::parse(in, nullptr, false);
    }

    // Starts from the shipped game.json each time. The rules are checked while loading, so a bad
    // generated object shows up as an error of this call and not of a later Generate.
    LoadResult<std::unique_ptr<GameData>> LoadWith(const std::function<void(json&)>& change) {
        json game = shipped;
        change(game);
        std::ofstream(dir / "game.json") << game.dump();
        return LoadGameData(dir.Path(), nullptr);
    }

    testing::TempDir dir{"unit-generated"};
    json shipped;
};

// What makes one board another: its size, its multipliers and its prices.
using BoardKey = std::tuple<std::vector<std::size_t>, std::vector<float>, std::vector<std::uint64_t>,
                            std::vector<std::uint64_t>, std::vector<std::uint64_t>>;

// Colours, layout and spawn lists are left out, so two boards that differ only in these count as
// the same.
BoardKey KeyOf(const LevelDescription& d) {
    std::vector<std::size_t> sizes;
    std::vector<float> multipliers;
    for (const LineDescription& line : d.lines) {
        sizes.push_back(line.slots.size());
        multipliers.push_back(line.multiplier);
    }
    return {sizes, multipliers, d.unlockCost->costs, d.speedCard->costList, d.addCard->costList};
}

int HighestSpawn(const LevelDescription& d) {
    int highest = 0;
    for (const SpawnList& list : d.spawnLists->spawnLists)
        for (int level : list.spawnList) highest = std::max(highest, level);
    return highest;
}

TEST_F(LevelsPastTheAuthored, EveryLevelPastTheAuthoredOnesIsANewBoardWithinTheLimits) {
    auto data = LoadWith([](json&) {});
    ASSERT_TRUE(data) << data.error().Message();
    const GameData& game = **data;
    ASSERT_TRUE(game.generated);
    const LevelGenerator& generator = *game.generated;
    // The generated boards follow on directly: the number of authored levels is the index of the
    // first new one.
    ASSERT_EQ(generator.FirstIndex(), static_cast<int>(game.levels.size()));
    const std::size_t palettes = generator.Rules().palettes.size();
    ASSERT_GE(palettes, 2u) << "consecutive boards look different";

    std::vector<BoardKey> earlier;
    for (const LevelDescription& level : game.levels) earlier.push_back(KeyOf(level));
    const LevelDescription& last = game.levels.back();
    std::vector<LevelDescription> made;
    AssetStore assets;
    for (int index = generator.FirstIndex(); index <= 60; ++index) {
        auto level = generator.Generate(index, assets, *game.brain);
        ASSERT_TRUE(level) << level.error().Message();
        const LevelDescription& d = *level;
        // The name counts from 1 and the index from 0: index 6 is Orbisk Board 7.
        EXPECT_EQ(d.name, "Orbisk Board " + std::to_string(index + 1));
        EXPECT_LE(d.lines.size(), static_cast<std::size_t>(LevelGenerator::kMostLines)) << index;
        EXPECT_LE(d.LongestLine(), static_cast<std::size_t>(LevelGenerator::kMostColumns)) << index;
        EXPECT_EQ(d.tray.size(), last.tray.size()) << index;

        const BoardKey key = KeyOf(d);
        // Compares with every board so far, authored ones included, not just the one before.
        for (std::size_t i = 0; i < earlier.size(); ++i)
            EXPECT_NE(key, earlier[i]) << "level " << index << " repeats level " << i;
        earlier.push_back(key);

        // Nothing falls from one level to the next, and the prices rise.
        const LevelDescription& before = made.empty() ? last : made.back();
        // Lines and spawns may pause between steps, so equal is allowed; the first prices have to
        // rise at each index.
        EXPECT_GE(d.lines.size(), before.lines.size()) << index;
        EXPECT_GE(HighestSpawn(d), HighestSpawn(before)) << index;
        for (std::size_t i = 0; i < before.lines.size(); ++i)
            EXPECT_GE(d.lines[i].multiplier, before.lines[i].multiplier) << index << " line " << i;
        EXPECT_GT(d.unlockCost->costs.front(), before.unlockCost->costs.front()) << index;
        EXPECT_GT(d.speedCard->costList.front(), before.speedCard->costList.front()) << index;

        // The palettes take turns: each board looks unlike the one before, like the one a round on.
        EXPECT_FALSE(d.numberColors->colors == before.numberColors->colors && d.look == before.look) << index;
        // Counts back one full round: with three palettes, the fourth generated board is compared
        // with made[0]. Earlier boards have no partner yet.
        if (made.size() >= palettes) {
            const LevelDescription& round = made[made.size() - palettes];
            EXPECT_EQ(d.numberColors->colors, round.numberColors->colors) << index;
            EXPECT_TRUE(d.look == round.look) << index;
        }
        // Last in the loop, since it empties *level and may move the elements that before and
        // round refer to.
        made.push_back(std::move(*level));
    }
    EXPECT_GT(made.back().lines.size(), last.lines.size()) << "the boards grow";
    EXPECT_GT(HighestSpawn(made.back()), HighestSpawn(last)) << "the tray gives higher pieces";
}

// The board is a function of the index alone: the same from two loads of the rules, and whatever
// was generated before it.
TEST_F(LevelsPastTheAuthored, AnIndexMakesTheSameLevelFileEveryTime) {
    auto first = LoadWith([](json&) {});
    auto second = LoadWith([](json&) {});
    ASSERT_TRUE(first && second);
    const LevelGenerator& a = *(*first)->generated;
    const LevelGenerator& b = *(*second)->generated;
    const json seven = a.LevelFile(7).root;
    // Results are dropped; the calls are there to show that level 7 does not depend on what was
    // made in between, up to the largest int.
    for (int index : {60, 6, 1000, std::numeric_limits<int>::max()}) (void)a.LevelFile(index);
    EXPECT_EQ(a.LevelFile(7).root, seven);
    for (int index : {6, 7, 13, 60, 1000, std::numeric_limits<int>::max()})
        EXPECT_EQ(a.LevelFile(index).root, b.LevelFile(index).root) << index;
}

// A small rule on the first board, with every figure worked out by hand: the steps at which the
// lines and columns grow, the multipliers' cap, prices rounded half away from zero, the spawn
// shift and its cap, the ids of the added slots and the palettes' turns.
TEST_F(LevelsPastTheAuthored, TheRulesGrowTheBaseStepByStep) {
    // Replaces the whole generated object, so no shipped rule mixes into the sums below.
    auto data = LoadWith([](json& g) {
        g["generated"] = {
            {"base", "levels/level0.json"},
            {"name", "Grown"},
            {"lines", {{"from", 5}, {"every", 2}, {"most", 7}}},
            {"columns", {{"every", 3}, {"most", 6}}},
            {"multipliers", {{"step", 0.5}, {"most", 3}}},
            {"prices", {{"factor", 1.5}}},
            {"spawns", {{"every", 2}, {"highest", 5}}},
            {"palettes",
             json::array({{{"numberColors",
                            {{"colors", {"#FF0000", "#FF0000", "#FF0000", "#FF0000", "#FF0000", "#FF0000"}},
                             {"disabled", "#000000"},
                             {"dollarDefault", "#000000"},
                             {"multiplierDefault", "#000000"}}}},
                          {{"colors", {{"slotPad", "#00FF00"}}}}})}};
    });
    ASSERT_TRUE(data) << data.error().Message();
    const GameData& game = **data;
    const LevelDescription& base = game.levels.front(); // 5 lines of 5, unlock prices 11, 29, ...
    // The table below is worked out from these shipped figures; a change to the base's data has to
    // stop here rather than fail row after row.
    ASSERT_EQ(base.lines.size(), 5u);
    ASSERT_EQ(base.unlockCost->costs.front(), 11u);
    ASSERT_EQ(base.speedCard->costList.front(), 22u);
    ASSERT_EQ(base.spawnLists->spawnLists.front().spawnList, (std::vector<int>{1, 1, 1, 2}));

    // The step is index - 5. Lines are 5 + step / 2 up to 7, columns 5 + step / 3 up to 6, both
    // divisions whole; the multiplier is 2 + 0.5 * step up to 3, prices grow by 1.5 to the power
    // of step, and pieces rise by step / 2 up to level 5. At step 11 the list {1, 1, 1, 2} would
    // become {6, 6, 6, 7} and is cut to fives.
    struct Case {
        int index;
        std::size_t lines, columns;
        float multiplier; // of the first line, authored 2
        std::uint64_t unlock, speed;
        std::vector<int> spawn; // the first column's list
        bool redPieces;         // the first palette's turn
    };
    // The indices assume six authored levels. Adding one would move the first generated index, and
    // with it the step of every row.
    const Case cases[] = {
        // step 1: x1.5; 16.5 rounds up
        {6, 5, 5, 2.5f, 17, 33, {1, 1, 1, 2}, true},
        // step 2: a line more, x2.25 (24.75, 49.5), the pieces one up
        {7, 6, 5, 3.0f, 25, 50, {2, 2, 2, 3}, false},
        // step 3: a column more, the multiplier at its cap, x3.375 (37.125, 74.25)
        {8, 6, 6, 3.0f, 37, 74, {2, 2, 2, 3}, true},
        // step 4: x5.0625 (55.6875, 111.375)
        {9, 7, 6, 3.0f, 56, 111, {3, 3, 3, 4}, false},
        // step 11: everything at its cap, x86.49755859375 (951.47, 1902.95)
        {16, 7, 6, 3.0f, 951, 1903, {5, 5, 5, 5}, true},
    };
    AssetStore assets;
    for (const Case& c : cases) {
        auto level = game.generated->Generate(c.index, assets, *game.brain);
        ASSERT_TRUE(level) << c.index << ": " << level.error().Message();
        const LevelDescription& d = *level;
        EXPECT_EQ(d.name, "Grown " + std::to_string(c.index + 1));
        EXPECT_EQ(d.lines.size(), c.lines) << c.index;
        EXPECT_EQ(d.LongestLine(), c.columns) << c.index;
        EXPECT_FLOAT_EQ(d.lines.front().multiplier, c.multiplier) << c.index;
        EXPECT_EQ(d.unlockCost->costs.front(), c.unlock) << c.index;
        EXPECT_EQ(d.speedCard->costList.front(), c.speed) << c.index;
        EXPECT_EQ(d.spawnLists->spawnLists.front().spawnList, c.spawn) << c.index;
        // Compares two truths, so red pieces outside their turn fail as well as missing ones; the
        // green pad belongs to the other palette.
        EXPECT_EQ(d.numberColors->colors.front() == Color(1, 0, 0, 1), c.redPieces) << c.index;
        EXPECT_EQ(d.look.colors.slotPad == Color(0, 1, 0, 1), !c.redPieces) << c.index;
    }

    // Step 3 in detail: the base's slots keep their ids (0-24, the tray 25-28), the added column
    // takes 29-33 line by line and the added line 34-39; the base's 21 unlock prices stretched over
    // the 30 purchases; the top line up by a line's spacing.
    auto grown = game.generated->Generate(8, assets, *game.brain);
    ASSERT_TRUE(grown) << grown.error().Message();
    auto ids = [](const LineDescription& line) {
        std::vector<int> out;
        for (const SlotDescription& slot : line.slots) out.push_back(slot.id);
        return out;
    };
    EXPECT_EQ(ids(grown->lines[0]), (std::vector<int>{0, 1, 2, 3, 4, 29}));
    EXPECT_EQ(ids(grown->lines[4]), (std::vector<int>{20, 21, 22, 23, 24, 33}));
    EXPECT_EQ(ids(grown->lines[5]), (std::vector<int>{34, 35, 36, 37, 38, 39}));
    EXPECT_EQ(grown->tray.front().id, 25);
    // The added column goes on with the difference between the last two, 0.8.
    EXPECT_FLOAT_EQ(grown->lines[0].slots.back().costMultiplier, 3.6f) << "2.0, 2.8, then 3.6";
    EXPECT_FALSE(grown->lines[5].slots.back().startUnlocked);
    const std::vector<std::uint64_t>& costs = grown->unlockCost->costs;
    // A base of 5 lines with 4 slots to buy each has 20 purchases, and the counter runs from 0 to
    // 20, so 21 prices. The grown board has 6 lines with 5 to buy: 30 purchases, 31 prices.
    ASSERT_EQ(base.unlockCost->costs.size(), 21u);
    ASSERT_EQ(costs.size(), 6u * 5u + 1u) << "a price for every value of the purchase counter";
    EXPECT_EQ(costs.front(), 37u) << "11 x 3.375";
    // Price i of the new list is read at i * 20 / 30 in the base's list. Index 1 falls at 0.667:
    // 11 + 18 * 2 / 3 = 23, and 23 * 3.375 = 77.625 rounds to 78.
    EXPECT_EQ(costs[1], 78u) << "two thirds of the way from 11 to 29 is 23, x 3.375";
    // Index 20 falls at 13.33. The price between is rounded to 4533333 before the factor is
    // applied: 4533333 * 3.375 = 15299998.875 gives 15299999, whereas the unrounded value would
    // give 15300000.
    EXPECT_EQ(costs[20], 15299999u) << "a third from 3.4M to 6.8M, 4533333, x 3.375";
    EXPECT_EQ(costs.back(), 465750000u) << "the base's top price 138M, x 3.375";
    EXPECT_TRUE(std::is_sorted(costs.begin(), costs.end()));
    EXPECT_FLOAT_EQ(grown->layout.boardTopZ, base.layout.boardTopZ + base.layout.lineSpacing);
    EXPECT_FLOAT_EQ(grown->layout.trayZ, base.layout.trayZ) << "the tray stays where it was";
}

// The loader takes a layout that is no object as the default one; the added line still moves the
// top line up (a base like that once stopped the game at start).
TEST_F(LevelsPastTheAuthored, ABaseWithTheDefaultLayoutGrowsToo) {
    json base = ReadJson(dir / "levels/level5.json");
    base["layout"] = 0;
    // The changed base goes into a file of its own, which has to be on disk before LoadWith,
    // because the base is read while the rules load.
    std::ofstream(dir / "levels/plain.json") << base.dump();
    auto data = LoadWith([](json& g) { g["generated"]["base"] = "levels/plain.json"; });
    ASSERT_TRUE(data) << data.error().Message();
    AssetStore assets;
    auto level = (*data)->generated->Generate(20, assets, *(*data)->brain);
    ASSERT_TRUE(level) << level.error().Message();
    const BoardLayout defaults;
    // Index 20 has reached seven lines, one more than the base has, which is why the top moves by
    // a single spacing.
    EXPECT_EQ(level->lines.size(), 7u);
    EXPECT_FLOAT_EQ(level->layout.boardTopZ, defaults.boardTopZ + defaults.lineSpacing);
    EXPECT_FLOAT_EQ(level->layout.trayZ, defaults.trayZ);
}

TEST_F(LevelsPastTheAuthored, FarLevelsAskTheLargestPriceInsteadOfWrapping) {
    auto data = LoadWith([](json&) {});
    ASSERT_TRUE(data) << data.error().Message();
    AssetStore assets;
    // At the largest int the factor per level has been applied about two billion times, far beyond
    // 64 bits. Every price has to stay at kMaxPrice, so even the first and cheapest equals the
    // last.
    auto level = (*data)->generated->Generate(std::numeric_limits<int>::max(), assets, *(*data)->brain);
    ASSERT_TRUE(level) << level.error().Message();
    for (std::uint64_t price : level->unlockCost->costs) EXPECT_EQ(price, kMaxPrice);
    EXPECT_EQ(level->unlockCost->additive, kMaxPrice);
    for (std::uint64_t price : level->addCard->costList) EXPECT_EQ(price, kMaxPrice);
    EXPECT_EQ(level->lines.size(), static_cast<std::size_t>(LevelGenerator::kMostLines));
    const auto most = static_cast<float>((*data)->generated->Rules().mostMultiplier);
    for (const LineDescription& line : level->lines) EXPECT_FLOAT_EQ(line.multiplier, most);
}

TEST_F(LevelsPastTheAuthored, RulesTheGameCannotPlayAreRefusedAtStartNamingTheirField) {
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* message;
    };
    // change gets the generated object alone. Rows up to the one about the base test a rule by
    // itself, and their message starts with its path in game.json; the last three are refused only
    // when a board made from the rules is read.
    const Case cases[] = {
        {"wider than a phone", [](json& r) { r["columns"]["most"] = 7; },
         "game.json: generated.columns.most: expected at most 6 columns"},
        {"more lines than the layout takes", [](json& r) { r["lines"]["most"] = 8; },
         "game.json: generated.lines.most: expected at most 7 lines"},
        {"lines starting past their most", [](json& r) { r["lines"]["from"] = 8; },
         "game.json: generated.lines.from: expected a number of lines from 1 to most"},
        {"prices that do not rise", [](json& r) { r["prices"]["factor"] = 1; },
         "game.json: generated.prices.factor: expected a price factor per level above 1"},
        {"no prices", [](json& r) { r.erase("prices"); }, "game.json: generated.prices: expected an object"},
        {"pieces past the top level", [](json& r) { r["spawns"]["highest"] = 10; },
         "game.json: generated.spawns.highest: expected a piece level from 0 to 9"},
        {"no palette", [](json& r) { r["palettes"] = json::array(); },
         "game.json: generated.palettes: expected at least one palette"},
        {"a misspelt palette key", [](json& r) { r["palettes"][0]["colours"] = json::object(); },
         "game.json: generated.palettes[0].colours: expected no such key"},
        {"a misspelt rule", [](json& r) { r["spawn"] = r["spawns"]; },
         "game.json: generated.spawn: expected no such key"},
        {"the kit level as the base", [](json& r) { r["base"] = "levels/kit.json"; },
         "game.json: generated.base: expected a merge board's level file"},
        // What the loader of level files refuses, on the boards the rules make.
        {"too few colours for a run", [](json& r) { r["palettes"][1]["numberColors"]["colors"].erase(0); },
         "numberColors: expected a palette with at least 6 colours"},
        {"a look key the look does not know",
         [](json& r) { r["palettes"][2]["colors"]["slotpad"] = "#FFFFFF"; },
         "look.colors.slotpad: expected no such key"},
        {"lines shorter than their base slots",
         [](json& r) {
             // Two columns are fewer than the base's defaultPlacementPointCount, so the first
             // generated board, index 6, is refused, and the message names that index.
             r["columns"] = {{"from", 2}, {"every", 0}, {"most", 6}};
         },
         "game.json, generated level at index 6: lines[0].slots: expected at least "
         "defaultPlacementPointCount"},
    };
    for (const Case& c : cases) {
        auto data = LoadWith([&c](json& g) { c.change(g["generated"]); });
        ASSERT_FALSE(data) << c.what;
        const std::string message = data.error().Message();
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
}

} // namespace
} // namespace orbisk
