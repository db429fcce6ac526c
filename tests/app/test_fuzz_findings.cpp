// Inputs with which the fuzz targets once broke the game, kept small in
// tests/fixtures/fuzz and played through the real game as the fuzzer did:
// the game starts headless on a fresh data folder, goes past the logo into
// the level and plays a few frames. Under the sanitizer build the faults
// themselves (undefined behaviour, bad memory use) stop the test too.

#include "app/Game.h"
#include "app/GameScenes.h"
#include "board/PlacementPoint.h"
#include "board/PlacementPointManager.h"
#include "progression/UnlockCost.h"
#include "progression/UnlockSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace orbisk {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(ORBISK_FIXTURE_DIR) / "fuzz";
constexpr float kLogoStep = 1.0f / 3.0f;
constexpr int kMaxLogoFrames = 20;
constexpr float kLevelStep = 1.0f / 20.0f;
constexpr int kLevelFrames = 4;

// A fresh data folder of the test, removed after it.
class FuzzFinding : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("orbisk-fuzz-finding-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
    }
    void TearDown() override {
        game.reset();
        fs::remove_all(dir);
    }

    /// Starts the game on the folder (with `level` instead of the game's own) and plays into the level.
    void Play(const std::optional<fs::path>& level = {}) {
        CommandLine cl;
        cl.headless = true;
        cl.dataDir = (dir / "data").string();
        cl.assetDir = ORBISK_ASSET_DIR;
        if (level) cl.level = level->string();
        DataFolder::Options quiet;
        quiet.report = [](const std::string&) {};
        auto started = Game::Start(cl, std::move(quiet));
        ASSERT_TRUE(started) << started.error();
        game = std::move(*started);
        for (int i = 0; i < kMaxLogoFrames && game->GetEngine().ActiveSceneIndex() != kGameScene; ++i)
            game->Frame(kLogoStep);
        ASSERT_EQ(game->GetEngine().ActiveSceneIndex(), kGameScene);
        for (int i = 0; i < kLevelFrames; ++i) game->Frame(kLevelStep);
    }

    fs::path dir;
    std::unique_ptr<Game> game;
};

UnlockSystem* LockOfSlot(int id) {
    for (const auto& ref : PlacementPointManager::instance->GetAllPlacementPoints())
        if (PlacementPoint* slot = ref.Get(); slot && slot->ID() == id)
            return dynamic_cast<UnlockSystem*>(slot->GetUnlockSystem());
    return nullptr;
}

// A price factor of 1.1e26 made the lock's price a float past 2^64; converting it was undefined
// and came out as 0, a free slot.
TEST_F(FuzzFinding, APriceFactorPastAnyWalletPricesTheLockAtTheLargestPrice) {
    Play(kFixtures / "level_price_factor_1e26.json");
    UnlockSystem* lock = LockOfSlot(1);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->cost, kMaxPrice);
}

} // namespace
} // namespace orbisk
