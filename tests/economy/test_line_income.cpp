/*
 * Checks what a line of slots pays, when it pays, and where its multiplier point stands. Boards
 * are written as strings: a digit is a piece, a dot an open empty slot and # a locked one.
 * Payments are either read straight from the Line or set off by a tap through LineManager, in
 * which case the money arrives only when the bounce ends, so these tests let time run with Settle
 * before they look. The last two tests follow the multiplier point as slots are filled, emptied
 * and unlocked.
 */
#include "../board/BoardFixture.h"

#include "board/SlotLock.h"
#include "economy/NumberMoneyGainHandler.h"

#include <gtest/gtest.h>

namespace orbisk::testing {
namespace {

TEST(LineIncome, PaymentTable) {
    struct Case {
        const char* pattern;
        float multiplier;
        int base;
        double payment;
    };
    // The digits from the first slot on are read as one decimal number: "123" is 123, and complete
    // with multiplier 2 it pays 246.
    const Case cases[] = {
        {"123", 2, 3, 246},         // complete: multiplied
        {"123.", 2, 3, 123},        // a fourth open slot is empty: not complete
        {"123#", 2, 3, 246},        // a locked fourth slot does not count
        {"9..", 2, 3, 9},           // one piece, never multiplied
        {"101", 1.125f, 3, 113.62}, // 113.625 rounds half to even
        {"12", 2, 3, 12},           // fewer full than the base count: no multiplier
        {"012", 2, 3, 0},           // a leading zero pays nothing
        {"1.5", 2, 3, 1},           // only the run from the first slot pays
        {"", 2, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // An empty pattern is replaced by a single open slot, so the last row tests a line without
        // pieces, not a line without slots.
        BoardFixture b({std::string(c.pattern).empty() ? "." : c.pattern});
        Line& line = b.GetLine(0);
        // Set after the board is built, so that the case's own multiplier and base count are the
        // ones in force.
        line.multiplier = c.multiplier;
        line.defaultPlacementPointCount = c.base;
        EXPECT_DOUBLE_EQ(line.CalculateMoneyGain(), c.payment);
        // The board has a single line, so the manager's total must equal that line's payment.
        EXPECT_DOUBLE_EQ(LineManager::instance->GetTotalGainMoney(), c.payment);
    }
}

TEST(LineIncome, RoundsToEarnMoneyCountsBeatsAndTaps) {
    BoardFixture b({"3.."});
    // Only every third round pays. The two direct calls use up rounds one and two without paying,
    // and the tap's bounce is the third.
    b.rounds.SetValue(3);
    Line& line = b.GetLine(0);
    line.TryGainMoney();
    line.TryGainMoney();
    EXPECT_EQ(b.money.Value(), 0);
    LineManager::instance->OnClick(); // its bounce ends in the third round
    b.Settle(0.8f);
    EXPECT_EQ(b.money.Value(), 3);
}

TEST(LineIncome, ATapDuringABounceIsKeptForWhenItEndsAndOneMoreIsNot) {
    // Each bounce pays the line's 4 as it ends. Tap speed 1: a bounce lasts 2/3 s.
    BoardFixture b({"4.."});
    // The first bounce ends at about 0.67 s and the kept one at about 1.33 s. At 0.8 s one payment
    // of 4 is in, and at 2.3 s two; had the third tap been kept as well, there would be 12 by
    // then.
    LineManager::instance->OnClick();
    b.Settle(0.1f);
    LineManager::instance->OnClick(); // kept
    LineManager::instance->OnClick(); // one is kept already: nothing
    b.Settle(0.7f);
    EXPECT_EQ(b.money.Value(), 4);
    EXPECT_TRUE(b.GetLine(0).Slot(0)->IsClicking()) << "the kept tap's bounce plays at once";
    b.Settle(1.5f);
    EXPECT_EQ(b.money.Value(), 8);
    // With nothing kept any more, a new tap is taken again.
    LineManager::instance->OnClick();
    b.Settle(0.8f);
    EXPECT_EQ(b.money.Value(), 12);
}

TEST(LineIncome, ALineLedByZeroNeverBouncesOrPays) {
    BoardFixture b({"05."});
    LineManager::instance->OnClick();
    b.Settle(0.8f);
    EXPECT_EQ(b.money.Value(), 0);
    // Both leading slots hold a piece, yet the line does not count as connected, because the run
    // starts with a zero.
    EXPECT_FALSE(b.GetLine(0).IsAnyPlacementPointFullAndConnected());
}

TEST(LineIncome, CompletingALineSnapsTheMultiplierPointBehindTheLastPiece) {
    BoardFixture b({"12.##"});
    Line& line = b.GetLine(0);
    // Taken before the line is complete, to compare with after the last piece is removed.
    const Vec3 rest = line.multiplierPointRoot->Position();
    b.Put(b.Slot(0, 2), 3);
    b.Settle(0.6f);
    // Read only after settling, since a slot's position may change while the row moves.
    const Vec3 behind = b.Slot(0, 2).GetTransform().Position() + Vec3{1.75f, 0, 0};
    EXPECT_LT(Length(line.multiplierPointRoot->Position() - behind), 0.2f);
    // Emptying the third slot makes the line incomplete again, which sends the point back.
    b.Slot(0, 2).SetEmpty();
    b.Settle(0.3f);
    EXPECT_LT(Length(line.multiplierPointRoot->Position() - rest), 1e-3f) << "back to rest in 0.2 s";
}

TEST(LineIncome, AMultiplierPointWithAHomeStaysThereAndTheRowKeepsItsSpacing) {
    BoardLayout layout;
    layout.multiplierColumn = true;
    // Without this, connected pieces could draw together and the even gap of 1.3 would not hold.
    layout.connectedSqueeze = 0;
    BoardFixture b({"12.##"}, 3, true, 10, false, nullptr, layout);
    Line& line = b.GetLine(0);
    const Vec3 home = line.multiplierPointHome->Position();
    // Reads the live positions on each call, so it can be asked again after every change. Five
    // slots give four gaps to compare.
    const auto spacingEven = [&b] {
        for (std::size_t i = 1; i < 5; ++i) {
            const float gap =
                b.Slot(0, i).GetTransform().Position().x - b.Slot(0, i - 1).GetTransform().Position().x;
            if (std::fabs(gap - 1.3f) > 1e-3f) return false;
        }
        return true;
    };
    EXPECT_LT(Length(line.multiplierPointRoot->Position() - home), 1e-4f);
    EXPECT_GT(home.x, b.Slot(0, 4).GetTransform().Position().x) << "a column of its own past the last slot";
    EXPECT_TRUE(spacingEven()) << "locked slots make no room for the point";
    b.Put(b.Slot(0, 2), 3);
    b.Settle(0.6f);
    EXPECT_LT(Length(line.multiplierPointRoot->Position() - home), 1e-4f) << "no snap behind the run";
    EXPECT_TRUE(spacingEven());
    // The opened slot is empty, so the line is no longer complete; neither that nor the extra open
    // slot may move the point.
    b.Slot(0, 3).GetUnlockSystem()->Unlock();
    b.Settle(0.3f);
    EXPECT_LT(Length(line.multiplierPointRoot->Position() - home), 1e-4f) << "no move for an opened slot";
    EXPECT_TRUE(spacingEven());
}

} // namespace
} // namespace orbisk::testing
