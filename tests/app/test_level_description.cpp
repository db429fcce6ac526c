/*
 * Reads level files from a scratch copy of the assets and checks both what is accepted and how a
 * broken file is reported. Reset makes the copy and a fresh AssetStore and CrefBrain, Edit
 * rewrites one json file in it, and Load or LoadKit parses a level file and hands it to
 * ReadLevelDescription together with that store and brain. Tests that edit in a loop call Reset
 * before Edit, so each case has one change against the shipped data. One test goes further and
 * builds the described level in an Engine.
 */
#include "app/LevelDescription.h"

#include "app/GameData.h"
#include "app/GameScenes.h"
#include "app/LevelBuilder.h"
#include "core/GameManager.h"
#include "cref/CrefAssets.h"
#include "cref/CrefBrain.h"
#include "numbers/Number.h"
#include "numbers/NumberManager.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/text/TextLabel.h"
#include "progression/UpgradeCardAdd.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

namespace orbisk {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A missing or malformed file gives a discarded value rather than an exception.
json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in, nullptr, false);
}

// A copy of the game's data files that each case may change before loading.
class LevelFiles : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    // The crefs have to be loaded into the new store and brain before a level is read, since
    // ReadLevelDescription gets both and the level's crefs name variables by Id. Removing the old
    // copy first also drops whatever an earlier case changed.
    void Reset() {
        assets = std::make_unique<AssetStore>();
        brain = std::make_unique<Tavel::Cref::CrefBrain>();
        fs::remove_all(dir);
        fs::copy(ORBISK_ASSET_DIR, dir, fs::copy_options::recursive);
        auto crefs = LoadJsonFile(dir / "crefs.json");
        ASSERT_TRUE(crefs);
        ASSERT_TRUE(Tavel::Cref::LoadCrefAssets(**crefs, *assets, *brain, nullptr));
    }

    // Passes a parse error on as it is, so a caller sees one kind of error whether the json or its
    // meaning is at fault.
    LoadResult<LevelDescription> Load() {
        auto doc = LoadJsonFile(dir / "levels/level0.json", "levels/level0.json");
        if (!doc) return tl::unexpected(doc.error());
        return ReadLevelDescription(**doc, dir, *assets, *brain);
    }
    // Takes the file relative to the copied folder. The stream ends with its statement, so the
    // text is on disk before the next Load.
    void Edit(const char* file, const std::function<void(json&)>& change) {
        json j = ReadJson(dir / file);
        change(j);
        std::ofstream(dir / file) << j.dump();
    }

    orbisk::testing::TempDir temp{"unit-level"};
    // Reset replaces this copy of the data files; the folder above stays ours meanwhile.
    const fs::path dir = temp / "assets";
    // Reset replaces both the store and the brain, so a level has to be read again after it to
    // match the new copy.
    std::unique_ptr<AssetStore> assets;
    std::unique_ptr<Tavel::Cref::CrefBrain> brain;
};

TEST_F(LevelFiles, TheDefaultLevelLoads) {
    auto level = Load();
    ASSERT_TRUE(level) << level.error().Message();
    EXPECT_GE(level->lines.size(), 4u);
    EXPECT_LE(level->lines.size(), 6u);
    EXPECT_GE(level->tray.size(), 3u);
    EXPECT_LE(level->tray.size(), 5u);
    for (const LineDescription& line : level->lines) {
        EXPECT_GE(line.slots.size(), 4u);
        EXPECT_LE(line.slots.size(), 6u);
        EXPECT_TRUE(line.slots[0].startUnlocked) << "every line starts with an open slot";
    }
    // The shipped file spells out the look a file without one gets.
    EXPECT_TRUE(level->look == LevelLook{});
}

TEST_F(LevelFiles, EveryShippedLevelLoadsAndEachAddsToTheOneBefore) {
    auto data = LoadGameData(dir, nullptr);
    ASSERT_TRUE(data) << data.error().Message();
    const std::vector<LevelDescription>& levels = (*data)->levels;
    ASSERT_GE(levels.size(), 6u) << "the first board and at least five after it";
    for (const LevelDescription& level : levels)
        EXPECT_TRUE(level.conveyors.present) << level.file << " has no production line";
    EXPECT_TRUE((*data)->generated) << "the levels after the authored ones are new boards";
    EXPECT_TRUE((*data)->randomLevels.empty()) << "no authored board is played again";
    EXPECT_NE((*data)->levelSaves.savesOfLevel, nullptr);
    // Something grows from each level to the next: the board, the multipliers, the tray or the pieces.
    auto size = [](const LevelDescription& d) {
        // Sums over the lines: two lines of 5 and 6 slots with multipliers 2 and 3 count as 11
        // slots and 5.
        std::size_t slots = 0;
        float multipliers = 0;
        for (const LineDescription& line : d.lines) {
            slots += line.slots.size();
            multipliers += line.multiplier;
        }
        // Starts above the piece levels in the lists, so the first entry read replaces it; the
        // result is the lowest level that any column can spawn.
        int lowestSpawn = 1000;
        for (const SpawnList& list : d.spawnLists->spawnLists)
            for (int level : list.spawnList) lowestSpawn = std::min(lowestSpawn, level);
        return std::make_tuple(slots, multipliers, d.tray.size(), lowestSpawn);
    };
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const auto [slots0, mult0, tray0, spawn0] = size(levels[i - 1]);
        const auto [slots1, mult1, tray1, spawn1] = size(levels[i]);
        // Slots, multipliers and tray may stay equal but not shrink. The lowest spawn is free to
        // fall and counts only as one of the four ways in which a level can add something.
        EXPECT_GE(slots1, slots0) << levels[i].file;
        EXPECT_GE(mult1, mult0) << levels[i].file;
        EXPECT_GE(tray1, tray0) << levels[i].file;
        EXPECT_TRUE(slots1 > slots0 || mult1 > mult0 || tray1 > tray0 || spawn1 > spawn0)
            << levels[i].file << " adds nothing to " << levels[i - 1].file;
    }
}

TEST_F(LevelFiles, TheLookOfTheLevelFileShowsInTheBuiltScene) {
    // change gets only the look object of level0.json; check gets the scene after the level was
    // built and one frame was run.
    struct Case {
        const char* what;
        std::function<void(json&)> change; // on the "look" object
        std::function<void(Scene&)> check;
    };
    const Case cases[] = {
        {"slot pad colour",
         [](json& look) {
             look["colors"]["slotPad"] = {0.1, 0.2, 0.3, 1};
         },
         [](Scene& scene) {
             // The pad is the first mesh under a slot.
             auto* pad = scene.Find("Slot 0")->GetComponentInChildren<MeshRenderer>();
             EXPECT_EQ(pad->GetColor(), (Color{0.1f, 0.2f, 0.3f, 1}));
         }},
        {"slot collider",
         [](json& look) {
             look["colliders"]["slot"] = {2.0, 0.5, 1.5};
         },
         [](Scene& scene) {
             EXPECT_EQ(scene.Find("Slot 7")->GetComponent<BoxCollider>()->size, (Vec3{2.0f, 0.5f, 1.5f}));
         }},
        {"piece size",
         [](json& look) {
             look["shapes"]["piece"]["size"] = {0.5, 0.3, 0.7};
         },
         [](Scene& scene) {
             // Pieces are not looked up in the built board; one is made from the template at index
             // 3 to measure its mesh.
             SceneObject& piece = scene.Instantiate(scene.FindComponent<NumberManager>()->numbersToSpawn[3]);
             // The mesh is centred on its origin, so the largest corner lies at half the size:
             // 0.5, 0.3 and 0.7 give 0.25, 0.15 and 0.35.
             const Vec3 top = piece.GetComponent<Number>()->meshRenderers[0]->mesh->BoundsMax();
             EXPECT_FLOAT_EQ(top.x, 0.25f);
             EXPECT_FLOAT_EQ(top.y, 0.15f);
             EXPECT_FLOAT_EQ(top.z, 0.35f);
         }},
        {"card name", [](json& look) { look["ui"]["addCard"]["name"] = "More pieces"; },
         [](Scene& scene) {
             EXPECT_EQ(scene.FindComponent<UpgradeCardAdd>()->nameText->Text(), "More pieces");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without it the change of the row before would still be in level0.json.
        Reset();
        Edit("levels/level0.json", [&c](json& j) { c.change(j["look"]); });
        auto level = Load();
        ASSERT_TRUE(level) << level.error().Message();
        Engine engine;
        // Cam is shared by the whole program and here points to a camera in this row's scene, so
        // it is set again for each new Engine, before the level is instantiated.
        GameManager::Cam = &AddBoardCamera(engine.GetScene());
        engine.GetScene().Instantiate(MakeLevelTemplate(*level));
        engine.Frame(1.0f / 60); // first-frame hooks: the cards write their labels
        c.check(engine.GetScene());
    }
}

TEST_F(LevelFiles, RoundLocksOfOlderFilesReadAsBadgesAsWide) {
    // The old form gives a radius, and the width is twice that: 0.45 becomes 0.9 and 0.53 becomes
    // 1.06. The height 0.2 is taken as it is, and the ring, which has none here, keeps the default
    // height.
    Edit("levels/level0.json", [](json& j) {
        j["look"]["shapes"]["lockButton"] = {{"radius", 0.45}, {"height", 0.2}};
        j["look"]["shapes"]["lockRing"] = {{"radius", 0.53}};
    });
    auto level = Load();
    ASSERT_TRUE(level) << level.error().Message();
    const TileShape& badge = level->look.shapes.lockButton;
    EXPECT_FLOAT_EQ(badge.size.x, 0.9f);
    EXPECT_FLOAT_EQ(badge.size.y, 0.2f);
    // The old form has no depth to compare with, so only its bounds are checked.
    EXPECT_GT(badge.size.z, 0.0f);
    EXPECT_LT(badge.size.z, badge.size.x) << "a badge, wider than deep";
    EXPECT_FLOAT_EQ(level->look.shapes.lockRing.size.x, 1.06f);
    EXPECT_FLOAT_EQ(level->look.shapes.lockRing.size.y, LevelShapes{}.lockRing.size.y)
        << "what is left out stays";
}

TEST_F(LevelFiles, BrokenGuaranteesAreRefusedNamingFileAndField) {
    // file is the one the row changes and errorFile the one the message must name. They differ
    // when data is sound by itself but does not fit the level: a palette of four colours is blamed
    // on level0.json, whose lines have five slots.
    struct Case {
        const char* what;
        const char* file;
        std::function<void(json&)> change;
        const char* errorFile; // the file the message names (relative part)
        const char* field;
    };
    // The rows rest on the shipped level0.json: ids such as 0 and 3 are already used there, and
    // every line opens with one slot, so opening slot 2 leaves a locked slot before it.
    const Case cases[] = {
        {"duplicate slot id", "levels/level0.json", [](json& j) { j["lines"][1]["slots"][2]["id"] = 0; },
         "levels/level0.json", "lines[1].slots[2].id"},
        {"tray id used by a line", "levels/level0.json", [](json& j) { j["tray"][0]["id"] = 3; },
         "levels/level0.json", "tray[0].id"},
        {"open slot after a locked one", "levels/level0.json",
         [](json& j) { j["lines"][0]["slots"][2]["unlocked"] = true; }, "levels/level0.json",
         "lines[0].slots[2].unlocked"},
        {"fewer colours than the longest line", "data/numberColors.json",
         [](json& j) {
             j["colors"] = json::array({"#112233", "#445566", "#778899", "#AABBCC"});
         },
         "levels/level0.json", "numberColors"},
        {"an unreachable spawn list column", "data/spawnLists.json",
         [](json& j) { j["spawnLists"].erase(j["spawnLists"].end() - 1); }, "spawnLists.json", "spawnLists"},
        {"an empty spawn list", "data/spawnLists.json",
         [](json& j) { j["spawnLists"][2]["spawnList"] = json::array(); }, "spawnLists.json",
         "spawnLists[2].spawnList"},
        {"a level without a template", "data/spawnLists.json",
         [](json& j) { j["spawnLists"][0]["spawnList"][0] = 10; }, "spawnLists.json",
         "spawnLists[0].spawnList[0]"},
        {"a line shorter than its base", "levels/level0.json",
         [](json& j) { j["lines"][0]["defaultPlacementPointCount"] = 6; }, "levels/level0.json",
         "lines[0].slots"},
        {"no tray", "levels/level0.json", [](json& j) { j["tray"] = json::array(); }, "levels/level0.json",
         "tray"},
        {"an object template nobody makes", "levels/level0.json",
         [](json& j) { j["conveyors"]["templates"][1] = "barrel"; }, "levels/level0.json",
         "conveyors.templates[1]"},
        {"a negative spawn rate", "levels/level0.json", [](json& j) { j["conveyors"]["spawnRate"] = -1; },
         "levels/level0.json", "conveyors.spawnRate"},
        {"a depot that takes nothing", "levels/level0.json",
         [](json& j) { j["conveyors"]["depot"]["maxCount"] = 0; }, "levels/level0.json",
         "conveyors.depot.maxCount"},
        {"a depot with nowhere to leave to", "levels/level0.json",
         [](json& j) { j["conveyors"]["depot"].erase("exit"); }, "levels/level0.json",
         "conveyors.depot.exit"},
        {"a belt without an end", "levels/level0.json",
         [](json& j) { j["conveyors"]["belts"][1].erase("target"); }, "levels/level0.json",
         "conveyors.belts[1].target"},
        {"no spawn point", "levels/level0.json", [](json& j) { j["conveyors"].erase("spawnPoint"); },
         "levels/level0.json", "conveyors.spawnPoint"},
        {"a misspelt conveyor key", "levels/level0.json", [](json& j) { j["conveyors"]["spawnrate"] = 2; },
         "levels/level0.json", "conveyors.spawnrate"},
        {"unknown variable", "levels/level0.json", [](json& j) { j["crefs"]["canAdd"] = "nope"; },
         "levels/level0.json", "crefs.canAdd"},
        {"a look that is not an object", "levels/level0.json", [](json& j) { j["look"] = 3; },
         "levels/level0.json", "look"},
        {"a colour that is a name", "levels/level0.json",
         [](json& j) { j["look"]["colors"]["hover"] = "gold"; }, "levels/level0.json", "look.colors.hover"},
        {"a negative collider size", "levels/level0.json",
         [](json& j) { j["look"]["colliders"]["slot"][1] = -0.6; }, "levels/level0.json",
         "look.colliders.slot[1]"},
        {"a collider of two sizes", "levels/level0.json",
         [](json& j) {
             // An initializer list of numbers becomes a json array, here one entry short of the
             // three sizes of a box.
             j["look"]["colliders"]["piece"] = {1.0, 0.8};
         },
         "levels/level0.json", "look.colliders.piece"},
        {"a zero radius", "levels/level0.json", [](json& j) { j["look"]["shapes"]["coin"]["radius"] = 0; },
         "levels/level0.json", "look.shapes.coin.radius"},
        {"a card name that is a number", "levels/level0.json",
         [](json& j) { j["look"]["ui"]["speedCard"]["name"] = 3; }, "levels/level0.json",
         "look.ui.speedCard.name"},
        {"a misspelt colour", "levels/level0.json",
         [](json& j) {
             j["look"]["colors"]["slotpad"] = {1, 1, 1, 1};
         },
         "levels/level0.json", "look.colors.slotpad"},
        {"an unknown part of the look", "levels/level0.json",
         [](json& j) { j["look"]["sounds"] = json::object(); }, "levels/level0.json", "look.sounds"},
        // Limits: a template per piece level, and boards that could never fit in memory.
        {"two billion piece levels", "levels/level0.json", [](json& j) { j["levels"] = 2147483647; },
         "levels/level0.json", "levels"},
        {"a line of 1001 slots", "levels/level0.json",
         [](json& j) {
             // Index 0 to 1000 makes 1001 slots; assigning past the end of a json array grows it.
             // The ids start at 1000, clear of the shipped ones, so the count is what gets
             // refused.
             for (std::size_t i = 0; i < 1001; ++i)
                 j["lines"][0]["slots"][i] = {{"id", 1000 + static_cast<int>(i)}};
         },
         "levels/level0.json", "lines[0].slots"},
        {"1001 lines", "levels/level0.json",
         [](json& j) {
             for (std::size_t i = 0; i < 1001; ++i) j["lines"][i] = j["lines"][0];
         },
         "levels/level0.json", "lines"},
        {"a board of 25000 slots", "levels/level0.json",
         [](json& j) {
             // 25 lines of 1000 slots each stay one slot under the line refused above, and 1000 *
             // l + i gives ids from 0 to 24999 with no two lines sharing one. What is refused is
             // the sum, so the field is lines and not one line's slots.
             for (std::size_t l = 0; l < 25; ++l)
                 for (std::size_t i = 0; i < 1000; ++i)
                     j["lines"][l]["slots"][i] = {{"id", static_cast<int>(1000 * l + i)}};
         },
         "levels/level0.json", "lines"},
        {"a tray of 101 slots", "levels/level0.json",
         [](json& j) {
             // Ids run from 500 to 600, so they meet none of the ids on the lines, 0 to 24.
             for (std::size_t i = 0; i < 101; ++i) j["tray"][i] = {{"id", 500 + static_cast<int>(i)}};
         },
         "levels/level0.json", "tray"},
        // Prices never fall with rank, listed or extrapolated past the list.
        {"a slot price below the one before", "data/unlockCost.json", [](json& j) { j["costs"][3] = 10; },
         "unlockCost.json", "costs[3]"},
        {"a short add-piece list, whose steps past it fall at rank 150", "data/addCard.json",
         [](json& j) {
             // The nine listed prices rise, with steps of 7, 10, 15, 20, 30, 40, 60 and 80. The
             // refusal therefore comes from the prices worked out past the end of the list, and
             // the field is the whole costList rather than one entry.
             j["costList"] = json::array({8, 15, 25, 40, 60, 90, 130, 190, 270});
         },
         "addCard.json", "costList"},
        {"a speed price below the one before", "data/speedCard.json", [](json& j) { j["costList"][5] = 100; },
         "speedCard.json", "costList"},
        // Data files are named inside the asset folder.
        {"an absolute data file", "levels/level0.json", [](json& j) { j["unlockCost"] = "/etc/passwd"; },
         "levels/level0.json", "unlockCost"},
        {"a data file above the assets", "levels/level0.json",
         [](json& j) { j["unlockCost"] = "data/../../secret.json"; }, "levels/level0.json", "unlockCost"},
    };
    for (const Case& c : cases) {
        // Restores the files first: an error left by the row before could be reported in place of
        // this row's.
        Reset();
        Edit(c.file, c.change);
        auto level = Load();
        ASSERT_FALSE(level) << c.what;
        EXPECT_NE(level.error().file.find(c.errorFile), std::string::npos)
            << c.what << ": " << level.error().Message();
        EXPECT_EQ(level.error().field, c.field) << c.what << ": " << level.error().Message();
    }
}

} // namespace
} // namespace orbisk

namespace orbisk {
namespace {

// The kit level is opened on its own: its file names the counter level's manager and has no board.
class KitLevelFile : public LevelFiles {
protected:
    // Works like Load, with the kit's file; both read from the same copy, so one test can open the
    // board and the kit.
    LoadResult<LevelDescription> LoadKit() {
        auto doc = LoadJsonFile(dir / "levels/kit.json", "levels/kit.json");
        if (!doc) return tl::unexpected(doc.error());
        return ReadLevelDescription(**doc, dir, *assets, *brain);
    }
};

TEST_F(KitLevelFile, ThePickedManagerDecidesWhatTheFileHolds) {
    auto kit = LoadKit();
    ASSERT_TRUE(kit) << kit.error().Message();
    ASSERT_TRUE(kit->kit);
    EXPECT_TRUE(kit->lines.empty());
    EXPECT_EQ(kit->kit->crefs.playerMoney->Id, "moneyReal");
    auto board = Load();
    ASSERT_TRUE(board) << board.error().Message();
    EXPECT_FALSE(board->kit) << "a file without a manager is the merge board";

    struct Case {
        const char* what;
        std::function<void(json&)> change;
        const char* field;
    };
    // Each row breaks one key of kit.json. The lines array is refused even with nothing in it: the
    // key itself does not belong in a kit file.
    const Case cases[] = {
        {"an unknown manager", [](json& j) { j["manager"] = "BoardManager"; }, "manager"},
        {"a missing variable", [](json& j) { j["crefs"].erase("playerMoney"); }, "crefs.playerMoney"},
        {"a board key", [](json& j) { j["lines"] = json::array(); }, "lines"},
        {"a curve going back in time", [](json& j) { j["leaderboard"]["slideAnim"]["keys"][1]["time"] = 0; },
         "leaderboard.slideAnim.keys[1].time"},
    };
    for (const Case& c : cases) {
        Reset();
        Edit("levels/kit.json", c.change);
        auto broken = LoadKit();
        ASSERT_FALSE(broken) << c.what;
        EXPECT_EQ(broken.error().field, c.field) << c.what << ": " << broken.error().Message();
    }
}

TEST_F(KitLevelFile, IsNotInTheGamesLevelsButOpensOnItsOwn) {
    // Without a third argument the game's own list of levels is read; with one, the named file
    // becomes the only level.
    auto game = LoadGameData(dir, nullptr);
    ASSERT_TRUE(game) << game.error().Message();
    for (const LevelDescription& level : (*game)->levels) EXPECT_FALSE(level.kit) << level.file;
    auto alone = LoadGameData(dir, nullptr, dir / "levels/kit.json");
    ASSERT_TRUE(alone) << alone.error().Message();
    ASSERT_EQ((*alone)->levels.size(), 1u);
    EXPECT_TRUE((*alone)->levels[0].kit);
}

} // namespace
} // namespace orbisk
