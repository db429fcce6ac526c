/*
 * Checks how a CoinSpawner divides an amount among coins and how one CoinFX moves to its target.
 * CoinRun gives the spawner a template that makes bare coins and a target at a fixed place, so
 * positions can be worked out by hand. The motion tests throw one coin, advance the engine by
 * chosen steps and read the coin's transform, with or without a fall before the flight.
 */
#include "effects/CoinFX.h"
#include "effects/CoinSpawner.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbisk::testing {
namespace {

using Tavel::GenericSystems::CoinFX;
using Tavel::GenericSystems::CoinSpawner;

// A spawner whose coins fly to (100, 200).
struct CoinRun {
    CoinRun() {
        SceneObject& root = engine.GetScene().CreateObject("Coins");
        spawner = &root.AddComponent<CoinSpawner>();
        spawner->coinTemplate = [](Scene& scene, SceneObject* parent) -> SceneObject& {
            SceneObject& coin = scene.CreateObject("Coin", parent);
            coin.AddComponent<CoinFX>();
            return coin;
        };
        // The target is the spawner's first child, made before any coin, so the first coin is
        // Child(1) in the tests below.
        SceneObject& target = engine.GetScene().CreateObject("Target", &root);
        target.GetTransform().SetLocalPosition({100, 200, 0});
        spawner->CoinUITargetPos = target;
    }
    std::vector<int> Amounts() const {
        // The target has no CoinFX and is skipped; the coins are listed in child order.
        std::vector<int> amounts;
        for (const Transform* child : spawner->GetTransform().Children())
            if (const CoinFX* coin = child->Object().GetComponent<CoinFX>())
                amounts.push_back(coin->AddAmount);
        return amounts;
    }

    Engine engine;
    CoinSpawner* spawner = nullptr;
};

TEST(CoinSpawner, SpreadsTheAmountOverItsCoins) {
    struct Case {
        int count, overwrite;
        std::vector<int> amounts;
    };
    // The amounts add up to the count in each case: 100 over 10 coins gives ten of 1 and an extra
    // coin with the other 90, and 3 over 5 leaves two coins worth 0. With -5 no single coins are
    // made, so one coin carries all 4.
    const Case cases[] = {
        {10, -1, std::vector<int>(10, 1)},
        {100, 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 90}},
        {3, 5, {1, 1, 1, 0, 0}},
        {0, -1, {}},
        {4, -5, {4}},
    };
    for (const Case& c : cases) {
        CoinRun run;
        run.spawner->SpawnCoins({0, 0, 0}, c.count, c.overwrite, false, true);
        EXPECT_EQ(run.Amounts(), c.amounts) << c.count << " over " << c.overwrite;
    }
}

TEST(CoinFX, WithoutGravityFliesAtOnceShrinksAndGoes) {
    CoinRun run;
    run.spawner->SpawnCoins({20, 40, 0}, 1, -1, false, false);
    ASSERT_EQ(run.spawner->LiveCoins(), 1u);
    const Transform& coin = run.spawner->GetTransform().Child(1);
    ASSERT_NE(coin.Object().GetComponent<CoinFX>(), nullptr);

    run.engine.Frame(0.1f); // a fifth of the flight, from where it was thrown
    // The coin covers 80 across and 160 up, and a fifth of that puts it at (36, 72).
    EXPECT_NEAR(coin.LocalPosition().x, 20 + 80 * 0.2f, 1e-3f);
    EXPECT_NEAR(coin.LocalPosition().y, 40 + 160 * 0.2f, 1e-3f);
    EXPECT_EQ(coin.LocalScale().x, 1.0f);
    for (int i = 0; i < 3; ++i) run.engine.Frame(0.1f); // 0.8 of the way: not shrinking yet
    EXPECT_EQ(coin.LocalScale().x, 1.0f);
    run.engine.Frame(0.05f); // 0.9: a third of the shrink
    // The shrink takes 0.65 off the scale over the last 0.15 of the flight: (0.9 - 0.85) / 0.15 is
    // a third, which gives about 0.783.
    EXPECT_NEAR(coin.LocalScale().x, 1 - 0.65f / 3, 1e-3f);
    run.engine.Frame(0.04f); // 0.98
    EXPECT_EQ(run.spawner->LiveCoins(), 1u);
    // 0.51 s in all, past the flight of 0.5 s. From here only the spawner is asked, as the coin is
    // gone.
    run.engine.Frame(0.02f); // past the end
    EXPECT_EQ(run.spawner->LiveCoins(), 0u);
}

TEST(CoinFX, FallsFirstMovingByItsVelocityEachFrame) {
    CoinRun run;
    run.spawner->SpawnCoins({0, 0, 0}, 1, -1, false, true);
    const CoinFX& coin = *run.spawner->GetTransform().Child(1).Object().GetComponent<CoinFX>();
    EXPECT_GE(coin.delay, CoinFX::kMinFall);
    EXPECT_LE(coin.delay, CoinFX::kMaxFall);
    EXPECT_LE(std::abs(coin.Vel.x), 2.0f);
    // Copied now, since the fall changes Vel in the next frame.
    const Vec2 kick = coin.Vel;
    // The velocity is a distance per frame, not per second: x moves by the whole kick.x although
    // the frame lasts only 0.1 s.
    run.engine.Frame(0.1f);
    // One frame of fall: the pull slows it by 0.55, and it moves by its whole velocity.
    EXPECT_NEAR(coin.GetTransform().LocalPosition().x, kick.x, 1e-4f);
    EXPECT_NEAR(coin.GetTransform().LocalPosition().y, kick.y - 0.55f, 1e-4f);
    EXPECT_FALSE(coin.startPosSet);
    // Nine frames make 0.9 s, longer than the longest fall, so the start of the flight must have
    // been set.
    for (int i = 0; i < 8; ++i) run.engine.Frame(0.1f);
    EXPECT_TRUE(coin.startPosSet) << "the fall lasts at most 0.75 s";
}

} // namespace
} // namespace orbisk::testing
