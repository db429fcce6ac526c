/*
 * Checks the coins that fly from a point on the board to the coin in the money bar: how many are
 * thrown when payouts come quickly, and how they travel and arrive. CoinRig builds the scene with
 * the app's own build functions and runs one frame, so the tests start from a laid-out canvas. A
 * test then calls Burst, steps time with Run and reads the coin list or the bar coin's scale.
 */
#include "app/FeedbackBuild.h"
#include "app/GameScenes.h"
#include "app/UiBuild.h"
#include "core/GameManager.h"
#include "effects/CoinBurst.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace orbisk::testing {
namespace {

using Tavel::Genericsystems::CoinBurst;

// The game camera over the board, a money bar's coin at the top of a UI canvas, and the coins.
struct CoinRig {
    // The camera is set before the burst is built and the first frame runs.
    CoinRig() {
        Scene& scene = engine.GetScene();
        GameManager::Cam = &AddBoardCamera(scene);
        SceneObject& ui = scene.CreateObject("UI");
        ui.AddComponent<UiCanvas>();
        ui.AddComponent<UiRect>().Stretch();
        barCoin = &MakeUiElement(scene, ui, "Coin", {0.5f, 1.0f}, {92, 92}, {-150, -110});
        BuildCoinBurst(scene, *barCoin);
        burst = scene.FindComponent<CoinBurst>();
        engine.Frame(kDt);
    }
    void Run(float seconds) {
        // The small margin stops rounding in the sum of steps from adding a frame; Run(kDt) is
        // exactly one.
        for (float t = 0; t < seconds - 1e-4f; t += kDt) engine.Frame(kDt);
    }
    // Coins stay in the list while hidden, so only active objects are counted.
    int Visible() const {
        int n = 0;
        for (const CoinBurst::Coin& c : burst->coins) n += c.element.Object()->ActiveSelf() ? 1 : 0;
        return n;
    }
    static constexpr float kDt = 1.0f / 60;

    Engine engine;
    SceneObject* barCoin = nullptr;
    CoinBurst* burst = nullptr;
};

TEST(CoinBurst, ABusyBoardThrowsAFewCoinsASecondNotOneAPayout) {
    CoinRig rig;
    rig.burst->Burst({0, 0, 0}, 10);
    EXPECT_EQ(rig.burst->Thrown(), static_cast<int>(CoinBurst::kMostAtOnce)) << "one burst spends the budget";
    // Five lines paying every frame for three seconds.
    for (int frame = 0; frame < 180; ++frame) {
        // 900 coins are asked for in all. The full budget is already spent, so only what refills
        // over three seconds can be thrown.
        for (int line = 0; line < 5; ++line) rig.burst->Burst({0, 0, static_cast<float>(line)}, 1);
        rig.Run(CoinRig::kDt);
    }
    EXPECT_LE(rig.burst->Thrown(),
              static_cast<int>(CoinBurst::kMostAtOnce + 3 * CoinBurst::kCoinsPerSecond) + 1);
    // The lower bound leaves one second's worth of slack, but still shows that the budget refills.
    EXPECT_GE(rig.burst->Thrown(), static_cast<int>(CoinBurst::kMostAtOnce + 2 * CoinBurst::kCoinsPerSecond));
}

TEST(CoinBurst, CoinsFlyIntoTheBarWhichBouncesAsItCatchesThem) {
    CoinRig rig;
    UiCanvas& bar = *rig.burst->targetCanvas;
    rig.burst->Burst({0, 0, 0}, 2);
    rig.Run(CoinRig::kDt);
    EXPECT_EQ(rig.Visible(), 1) << "the second coin waits its turn";
    rig.Run(CoinBurst::kStagger);
    EXPECT_EQ(rig.Visible(), 2);
    const Vec2 target = bar.RectOf(*rig.barCoin).Center();
    // The peak is kept frame by frame, because the bounce is over by the end of the loop and the
    // scale is back at 1.
    float barScale = 1;
    float nearest = 1e9f;
    for (int frame = 0; frame < 60; ++frame) {
        rig.Run(CoinRig::kDt);
        barScale = std::max(barScale, rig.barCoin->GetTransform().LocalScale().x);
        for (const CoinBurst::Coin& c : rig.burst->coins)
            if (c.element.Object()->ActiveSelf()) {
                // Only coins in flight are measured. A coin is hidden on arrival, so its nearest
                // visible position may be a frame short of the target, hence the limit of 40.
                const Vec3 at = c.element->LocalPosition();
                nearest = std::min(nearest, std::hypot(at.x - target.x, at.y - target.y));
            }
    }
    EXPECT_LT(nearest, 40.0f) << "the coins reach the bar's coin";
    EXPECT_EQ(rig.Visible(), 0) << "and are gone once there";
    EXPECT_EQ(rig.burst->Flying(), 0);
    EXPECT_GT(barScale, 1.05f);
    EXPECT_FLOAT_EQ(rig.barCoin->GetTransform().LocalScale().x, 1.0f) << "the bar's coin settles";
}

} // namespace
} // namespace orbisk::testing
