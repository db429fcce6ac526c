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

TEST(Pulse, BeatsAreCountedFromThePhasesPathAtAnyFrameLength) {
    // A frame longer than a beat's dip would step over it if beats were read off the value a frame lands on.
    for (float dt : {1.0f / 120, 1.0f / 30, 0.1f, 0.25f, 1.0f / 3}) {
        SCOPED_TRACE(dt);
        BoardFixture b({"5.."}, 3, true, 10, /*pulse=*/true);
        b.currentSpeed.SetValue(std::numbers::pi_v<float>); // a beat a second
        Clock& clock = b.engine.GetClock();
        const double start = clock.Time();
        const double phase = NumberMoneyGainHandler::instance->globalIncrease;
        const double before = b.money.Value();
        // Ten and a half seconds, so that no beat falls on the last frame's edge.
        const double end = start + 10.5 - phase / std::numbers::pi;
        while (clock.Time() + dt <= end) b.engine.Frame(dt);
        b.engine.Frame(static_cast<float>(end - clock.Time()));
        EXPECT_EQ(b.money.Value() - before, 50);
    }
}

TEST(Pulse, ATapHoldsThePulseWhereItStandsThenSkipsOneBeatAhead) {
    BoardFixture b({"5.."}, 3, true, 10, /*pulse=*/true);
    NumberMoneyGainHandler& pulse = *NumberMoneyGainHandler::instance;
    const float bounce = LineManager::CurrentTapBounceSeconds(); // tap speed 1: 2/3 s
    b.Settle(0.3f);
    const double held = pulse.globalIncrease;
    const double before = b.money.Value();
    LineManager::instance->OnClick();
    EXPECT_TRUE(pulse.Holding());
    b.Settle(bounce - 0.1f);
    EXPECT_TRUE(pulse.Holding());
    EXPECT_EQ(pulse.globalIncrease, held);
    EXPECT_EQ(b.money.Value(), before);
    b.Settle(0.1f + 2 * BoardFixture::kDt);
    EXPECT_FALSE(pulse.Holding());
    EXPECT_EQ(b.money.Value(), before + 5) << "the beat the tap skipped to";
    // The swing goes on from where it stood: only the frames since the hold ended moved it.
    EXPECT_GT(pulse.globalIncrease, held);
    EXPECT_LT(pulse.globalIncrease, held + 3 * BoardFixture::kDt * b.currentSpeed.Value());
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
    BoardFixture b({"1"}); // a line that pays: the hint is for it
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
    b.Settle(1.0f);
    EXPECT_TRUE(root.ActiveSelf());
    EXPECT_EQ(root.GetTransform().LocalScale(), Vec3::One());
}

} // namespace
} // namespace orbisk::testing
