#include "app/LevelDescription.h"

#include "cref/CrefAssets.h"
#include "cref/CrefBrain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace orbisk {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in, nullptr, false);
}

// A copy of the game's data files that each case may change before loading.
class LevelFiles : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void Reset() {
        assets = std::make_unique<AssetStore>();
        brain = std::make_unique<Tavel::Cref::CrefBrain>();
        dir =
            fs::temp_directory_path() /
            ("orbisk-level-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::copy(ORBISK_ASSET_DIR, dir, fs::copy_options::recursive);
        auto crefs = LoadJsonFile(dir / "crefs.json");
        ASSERT_TRUE(crefs);
        ASSERT_TRUE(Tavel::Cref::LoadCrefAssets(**crefs, *assets, *brain, nullptr));
    }
    void TearDown() override { fs::remove_all(dir); }

    LoadResult<LevelDescription> Load() {
        auto doc = LoadJsonFile(dir / "levels/level0.json", "levels/level0.json");
        if (!doc) return tl::unexpected(doc.error());
        return ReadLevelDescription(**doc, dir, *assets, *brain);
    }
    void Edit(const char* file, const std::function<void(json&)>& change) {
        json j = ReadJson(dir / file);
        change(j);
        std::ofstream(dir / file) << j.dump();
    }

    fs::path dir;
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
}

TEST_F(LevelFiles, BrokenGuaranteesAreRefusedNamingFileAndField) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void(json&)> change;
        const char* errorFile; // the file the message names (relative part)
        const char* field;
    };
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
        {"unknown variable", "levels/level0.json", [](json& j) { j["crefs"]["canAdd"] = "nope"; },
         "levels/level0.json", "crefs.canAdd"},
    };
    for (const Case& c : cases) {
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
