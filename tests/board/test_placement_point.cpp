/*
 * Checks how a single board slot behaves as pieces come and go: its level, line colour and
 * connection, its glide to the connected pose and back, its hover marker, and the scaling of its
 * piece holder. Each test builds its own board from strings with one character per slot, a dot
 * being empty, then changes slots directly and runs frames where an effect takes time. Order
 * matters in the timed tests, as values taken before a change are compared with those after it.
 * The last test covers the tap duration that the bounce relies on.
 */
#include "BoardFixture.h"

#include "economy/ClickSpeedHandler.h"
#include "economy/NumberMoneyGainHandler.h"

#include <gtest/gtest.h>

namespace orbisk::testing {
namespace {

TEST(PlacementPoint, OnlyLineSlotsRefreshTheBoard) {
    BoardFixture b({"..."});
    // A tray piece takes no line colour; a line piece does.
    Number& onTray = b.Put(b.TraySlot(0), 3);
    b.Settle(0.2f);
    EXPECT_EQ(b.Colours(0), "---");
    EXPECT_EQ(onTray.CurrentColor(), b.palette.colors[0]);
    b.Put(b.Slot(0, 0), 4);
    b.Put(b.Slot(0, 1), 5);
    EXPECT_TRUE(b.Slot(0, 0).haveConnection);
    EXPECT_EQ(b.GetLine(0).RunDigits(), "45");
}

TEST(PlacementPoint, LevelOfEmptyAndZeroSlots) {
    BoardFixture b({"0."});
    // A zero piece is level 0, so only -1 tells an empty slot from a filled one.
    EXPECT_EQ(b.Slot(0, 0).GetLevel(), 0);
    EXPECT_EQ(b.Slot(0, 1).GetLevel(), -1);
}

TEST(PlacementPoint, EmptyingADottedSlotHidesTheDotAndResetsBothHolders) {
    BoardFixture b({"1234"});
    PlacementPoint& first = b.Slot(0, 0);
    // Fetched before emptying, because the dot is checked on the piece after the slot has let go
    // of it.
    Number* piece = first.GetCurrentNumber();
    ASSERT_TRUE(piece->IsDotShown());
    first.SetEmpty();
    EXPECT_FALSE(piece->IsDotShown());
    EXPECT_EQ(first.numberParent->LocalPosition(), Vec3::Zero());
    EXPECT_EQ(first.numberParent0->LocalPosition(), Vec3::Zero());
    EXPECT_TRUE(first.meshRoot.Object()->ActiveSelf()) << "the empty-slot mesh shows again";
}

TEST(PlacementPoint, ConnectingGlidesAndDisconnectingSnapsBack) {
    BoardFixture b({"..."});
    PlacementPoint& second = b.Slot(0, 1);
    const Vec3 rest = second.GetTransform().LocalPosition();
    b.Put(b.Slot(0, 0), 1);
    b.Put(second, 2);
    b.engine.Frame(BoardFixture::kDt);
    const Vec3 pose = second.toMovePos->Position();
    EXPECT_GT(Length(second.GetTransform().Position() - pose), 1e-3) << "gliding, not there yet";
    b.Settle(0.4f);
    EXPECT_NEAR(Length(second.GetTransform().Position() - pose), 0, 1e-4);
    EXPECT_EQ(second.boxCollider->Size().x, 1.0f) << "narrow collider while connected";
    // The second slot keeps its own piece; it disconnects only because the slot before it is now
    // empty.
    b.Slot(0, 0).SetEmpty(); // the run now starts with a gap
    EXPECT_EQ(second.GetTransform().LocalPosition(), rest) << "back at once";
    // As long as the wait that let the first glide finish, so a glide still running would show.
    b.Settle(0.4f);
    EXPECT_EQ(second.GetTransform().LocalPosition(), rest) << "and no old glide drags it away";
    EXPECT_EQ(second.boxCollider->Size().x, 1.2f);
}

TEST(PlacementPoint, HoverMarkerLingersForATenthOfASecond) {
    BoardFixture b({"..."});
    PlacementPoint& slot = b.Slot(0, 0);
    for (int i = 0; i < 10; ++i) {
        slot.RevealHoverObject();
        b.engine.Frame(BoardFixture::kDt);
    }
    EXPECT_TRUE(slot.hoverObject.Object()->ActiveSelf());
    b.Settle(0.06f); // 5 frames since the last call
    EXPECT_TRUE(slot.hoverObject.Object()->ActiveSelf()) << "not hidden at once";
    // 0.06 + 0.05 s puts the last call more than a tenth of a second back.
    b.Settle(0.05f);
    EXPECT_FALSE(slot.hoverObject.Object()->ActiveSelf());
    EXPECT_EQ(b.engine.GetRoutines().RoutineCount(), 0u) << "one timer at a time, and it is gone";
}

TEST(PlacementPoint, TapBounceOwnsTheHolderAndComesBackToThePulsePose) {
    BoardFixture b({"1.."});
    PlacementPoint& slot = b.Slot(0, 0);
    constexpr float kPulse = 0.4f; // where the pulse stands while the bounce plays
    slot.ClickMovement(kPulse);
    EXPECT_TRUE(slot.IsClicking());
    b.engine.Frame(BoardFixture::kDt);
    const Vec3 during = slot.numberParent->LocalScale();
    // If it were obeyed, 0 would set the holder to scale one in the middle of the bounce.
    slot.LerpSize(0.0f); // the bounce owns the holder
    EXPECT_EQ(slot.numberParent->LocalScale(), during);
    // Tap speed 1: 0.5 s tap, up over a third of it, down over all of it.
    for (float t = 0; slot.IsClicking() && t < 0.5f / 3.0f + 0.5f + 0.05f; t += BoardFixture::kDt)
        b.engine.Frame(BoardFixture::kDt);
    // The loop gives up after about 0.72 s (0.167 + 0.5 + 0.05), so a bounce that never ends fails
    // here instead of hanging the test.
    EXPECT_FALSE(slot.IsClicking());
    // The pulse goes on from that pose, so the holder does not jump when it takes over again.
    EXPECT_LT(Length(slot.numberParent->LocalScale() - Lerp(Vec3::One(), slot.scaleMax, kPulse)), 1e-5f);
    slot.LerpSize(1.0f);
    EXPECT_EQ(slot.numberParent->LocalScale(), slot.scaleMax);
}

TEST(PlacementPoint, PulseAndTapSkipUnconnectedSlots) {
    BoardFixture b({"01."});
    PlacementPoint& zero = b.Slot(0, 0);
    // The slot is full, but a zero joins no run, so neither tap nor pulse may touch it.
    zero.ClickMovement(0.0f);
    EXPECT_FALSE(zero.IsClicking());
    zero.LerpSize(1.0f);
    EXPECT_EQ(zero.numberParent->LocalScale(), Vec3::One());
}

TEST(ClickSpeedHandler, TapDurationTable) {
    // The durations fit 0.5 / speed held between 0.01 and 1: 25 gives 0.02, 100 would give 0.005
    // and is raised to 0.01, 0.25 would give 2 and is cut to 1. Zero lands on the upper bound, a
    // negative speed on the lower.
    const std::pair<float, float> cases[] = {
        {25, 0.02f}, {100, 0.01f}, {0.25f, 1.0f}, {0, 1.0f}, {-3, 0.01f}};
    BoardFixture b({"."});
    for (auto [speed, duration] : cases) {
        // No frame runs before the read, so the duration must follow the new speed at once.
        b.currentSpeed.SetValue(speed);
        EXPECT_FLOAT_EQ(ClickSpeedHandler::instance->GetClickSpeed(), duration) << speed;
    }
}

} // namespace
} // namespace orbisk::testing
