/*
 * Checks the values that set the pace of the game: the pulse that triggers payments, the speed
 * that comes from the upgrade rank, the fall of a raised speed and the hint that returns when
 * presses stop. The pulse tests ask the fixture for a running pulse and count time with Settle or
 * single frames. The others reach the tap handler through the player controller and call it
 * directly.
 */
#include "../board/BoardFixture.h"

#include "economy/NumberMoneyGainHandler.h"
#include "economy/TapTapSpeedHandler.h"
#include "economy/UI_TapToSpeedUp.h"
#include "input/PlayerController.h"

#include <gtest/gtest.h>

#include <numbers>

namespace orbisk::testing {
namespace {

TEST(Pulse, SpeedPiBeatsOncePerSecond) {
    BoardFixture b({"5.."}, 3, true, 10, /*pulse=*/true);
    // The phase grows by time x speed and a beat takes pi of it, so this speed gives one beat a
    // second.
    b.currentSpeed.SetValue(std::numbers::pi_v<float>);
    const double before = b.money.Value();
    b.Settle(10.0f);
    // Each beat pays 5, so the gain divided by 5 counts them; the last may fall on either side of
    // the 10 s mark.
    const double beats = (b.money.Value() - before) / 5;
    EXPECT_GE(beats, 9);
    EXPECT_LE(beats, 10);
}

TEST(Pulse, StopTimerHoldsThePhaseAtZeroUntilReEnabled) {
    BoardFixture b({"5.."}, 3, true, 10, /*pulse=*/true);
    NumberMoneyGainHandler& pulse = *NumberMoneyGainHandler::instance;
    pulse.StopTimer();
    b.Settle(0.5f);
    EXPECT_EQ(pulse.globalIncrease, 0.0f);
    pulse.ReEnableTimer();
    b.engine.Frame(BoardFixture::kDt);
    // Exactly one frame's growth: phase gathered while stopped would make it larger.
    EXPECT_FLOAT_EQ(pulse.globalIncrease, BoardFixture::kDt * b.currentSpeed.Value());
}

TEST(Pulse, SpeedFollowsTheRankThroughTheTable) {
    BoardFixture b({"5.."}, 3, true, 10, /*pulse=*/true);
    // No frame runs before the checks, so the new rank must reach both speeds within SetValue.
    b.speedUpgrade.SetValue(2);
    EXPECT_EQ(b.speed.Value(), 3.0f);
    EXPECT_EQ(b.currentSpeed.Value(), 3.0f) << "the shared speed follows, for the pulse and the taps";
    b.speedUpgrade.SetValue(7); // past the table (a hand-edited save): its last entry
    EXPECT_EQ(b.speed.Value(), 3.0f);
}

TEST(TapTapSpeedHandler, DecreaseSpeedTable) {
    BoardFixture b({"."});
    TapTapSpeedHandler& handler = *PlayerController::instance->GetTapTapSpeedHandler();
    b.speed.SetValue(4);
    b.currentSpeed.SetValue(10);
    Clock& clock = b.engine.GetClock();
    clock.SetMaximumDeltaTime(1.0f); // half-second frames for round numbers
    // Each half second takes off 2.5, and the third step stops at the base speed of 4 instead of
    // 2.5.
    const float expected[] = {7.5f, 5.0f, 4.0f, 4.0f};
    for (float e : expected) {
        clock.BeginFrame(0.5f);
        handler.DecreaseSpeed();
        EXPECT_FLOAT_EQ(b.currentSpeed.Value(), e);
    }
    EXPECT_FLOAT_EQ(handler.MaxSpeed(), 12.0f);
}

TEST(TapHint, HiddenByPressesAndBackThreeSecondsAfterTheLast) {
    BoardFixture b({"."});
    SceneObject& panel = b.engine.GetScene().CreateObject("hint");
    SceneObject& root = b.engine.GetScene().CreateObject("root", &panel);
    auto& hint = panel.AddComponent<UI_TapToSpeedUp>();
    hint.root = &root;
    TapTapSpeedHandler& handler = *PlayerController::instance->GetTapTapSpeedHandler();
    handler.tapHint = &hint;
    handler.CallRevealUI();
    b.Settle(0.3f);
    EXPECT_FALSE(root.ActiveSelf());
    b.Settle(1.7f);
    handler.CallRevealUI(); // 2 s later: the pending reveal is dropped
    b.Settle(2.5f);
    EXPECT_FALSE(root.ActiveSelf()) << "4.5 s after the first press, 2.5 s after the second";
    // 5.5 s after the first press and 3.5 s after the second, so the second reveal has run.
    b.Settle(1.0f);
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_EQ(root.GetTransform().LocalScale(), Vec3::One());
}

} // namespace
} // namespace orbisk::testing
