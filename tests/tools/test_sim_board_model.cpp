// The simulator's reading of the board rules: what a line pays and what a drag does. The players plan with it
// and the dead-end check counts moves with it; the runs in test_sim_runs.cpp hold it to the game itself.

#include "BoardModel.h"
#include "DeadEnd.h"
#include "SimBoardFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace orbisk::sim;
using orbisk::sim::test::BoardText;
using orbisk::sim::test::MakeBoard;
using orbisk::sim::test::WriteBoard;

struct PaymentCase {
    const char* name;
    std::string line;
    double payment;
};

TEST(SimBoardModel, LinePaymentTable) {
    // MakeBoard gives each line a multiplier of 2 and a default count of 3. Locked slots do not
    // count against a full line: 123## has three unlocked slots, all full, and 3 reaches the
    // default count, so it pays 123 * 2 = 246. 12### is full too, but 2 is below 3, so it pays a
    // plain 12.
    const PaymentCase cases[] = {
        {"the run spells a number", "123..", 123},
        {"a gap ends the run", "12.4.", 12},
        {"a leading zero pays nothing", "012..", 0},
        {"every unlocked slot full doubles", "123##", 246},
        {"full but shorter than the default count", "12###", 12},
        {"empty", ".....", 0},
    };
    for (const PaymentCase& c : cases) {
        const BoardView view = MakeBoard({{c.line}, ""});
        EXPECT_DOUBLE_EQ(LinePayment(view, 0), c.payment) << c.name;
    }
}

// A drag is written as the source slot's id and then the target's. Both boards are text, so a case
// shows the whole position before and after.
struct DragCase {
    const char* name;
    BoardText before;
    Drag drag;
    DropKind kind;
    BoardText after;
};

TEST(SimBoardModel, DragTable) {
    // Lines of five: line 0 is ids 0-4, line 1 ids 5-9, the tray from 10 (one line: from 5).
    const DragCase cases[] = {
        {"tray piece into an empty slot", {{"1...."}, "3."}, {5, 1}, DropKind::Placed, {{"13..."}, ".."}},
        {"onto a full slot: the run shifts right",
         {{"12..."}, "3."},
         {5, 0},
         DropKind::Inserted,
         {{"312.."}, ".."}},
        {"no room right: the run shifts left",
         {{".1234"}, "5."},
         {5, 4},
         DropKind::Inserted,
         {{"12345"}, ".."}},
        {"onto a full line: sent home", {{"123##"}, "4."}, {5, 1}, DropKind::SentHome, {{"123##"}, "4."}},
        {"onto a locked slot: sent home", {{"12.##"}, "4."}, {5, 3}, DropKind::SentHome, {{"12.##"}, "4."}},
        {"equal pieces merge on the tray", {{"....."}, "33"}, {5, 6}, DropKind::Merged, {{"....."}, ".4"}},
        {"a board piece merges onto the tray",
         {{"123##"}, "3."},
         {2, 5},
         DropKind::Merged,
         {{"12.##"}, "4."}},
        {"equal pieces on a line do not merge",
         {{"3....", "3...."}, ".."},
         {0, 5},
         DropKind::Inserted,
         {{".....", "33..."}, ".."}},
        {"the top level does not merge", {{"....."}, "99"}, {5, 6}, DropKind::SentHome, {{"....."}, "99"}},
        {"a board piece lifted off a full line makes room on it",
         {{"123##"}, ".."},
         {0, 2},
         DropKind::Inserted,
         {{"231##"}, ".."}},
    };
    for (const DragCase& c : cases) {
        const BoardView view = MakeBoard(c.before);
        // The kind of drop and the resulting board come from separate calls, so both are checked.
        // For a drop that is sent home, the board after must equal the one before.
        EXPECT_EQ(DropOf(view, c.drag), c.kind) << c.name;
        const BoardText after = WriteBoard(AfterDrag(view, c.drag));
        EXPECT_EQ(after.lines, c.after.lines) << c.name;
        EXPECT_EQ(after.tray, c.after.tray) << c.name;
    }
}

TEST(SimBoardModel, BoardChangingDragsLeaveOutWhatChangesNothing) {
    // One piece on the board and nothing else: it can only move to other empty slots or the tray.
    const BoardView view = MakeBoard({{"5##"}, "."});
    const std::vector<Drag> drags = BoardChangingDrags(view);
    // This line has only three slots, so the tray slot is id 3. Drops on the locked slots 1 and 2
    // or back on slot 0 would change nothing and must not be listed.
    EXPECT_EQ(drags, (std::vector<Drag>{{0, 3}}));
}

// What the dead-end check allows on crafted screens; `money` and the cards vary per case.
struct LivenessCase {
    const char* name;
    BoardText board;
    double money;
    bool addMaxed;
    bool speedMaxed;
    bool lockVisible;
    int otherButtons;
    // The whole text is compared, so a way too many fails a case just as a missing one does.
    const char* ways;
};

TEST(SimDeadEnd, LivenessTable) {
    // With the tray at 2345 no two tray pieces are equal and none matches a 6 or 1 on the board,
    // so no merge is left; changing the 5 to 6 brings one back. In the first case even 1e9 does
    // not help, as both cards are maxed and no lock is for sale. In the lock case the only piece
    // on a line is a zero, which pays nothing, so the price can never be earned.
    const LivenessCase cases[] = {
        {"the locked board: no pair, tray full, cards maxed",
         {{"66666", "66661"}, "2345"},
         1e9,
         true,
         true,
         false,
         0,
         "none"},
        {"a tray piece matches a board piece",
         {{"66666", "66661"}, "2346"},
         0,
         true,
         true,
         false,
         0,
         "merge"},
        {"a pair on the tray", {{"66666", "66661"}, "2335"}, 0, true, true, false, 0, "merge"},
        {"room on the tray and money for a piece",
         {{"66666", "66661"}, "234."},
         1e9,
         false,
         true,
         false,
         0,
         "buy, earn"},
        {"room on the tray, no money yet, but the board pays",
         {{"66666", "66661"}, "234."},
         0,
         false,
         true,
         false,
         0,
         "earn"},
        {"a piece for an empty slot", {{"6666.", "66661"}, "2345"}, 0, true, true, false, 0, "place"},
        {"a lock for sale and nothing that pays",
         {{"0####", "#####"}, "2345"},
         0,
         true,
         true,
         true,
         0,
         "none"},
        {"the level-complete button", {{"66666", "66661"}, "2345"}, 0, true, true, false, 1, "next"},
    };
    for (const LivenessCase& c : cases) {
        BoardView view = MakeBoard(c.board);
        // MakeBoard fills in only the slots and the rules, so money, cards and locks are added
        // here before the check. Other buttons are not part of this view and go in as a count.
        view.money = c.money;
        view.cards = {{"speed", 8, 7000, c.speedMaxed}, {"add", 100, 50000, c.addMaxed}};
        if (c.lockVisible) view.locks.push_back({6, 15, true});
        EXPECT_EQ(AnalyseLiveness(view, c.otherButtons).Describe(), c.ways) << c.name;
    }
}

} // namespace
