/*
 * Builds small boards from text patterns and checks what a line makes of them. In a pattern a
 * digit is a piece of that level, '.' an open empty slot and '#' a locked one. The first tests
 * read back what the refresh passes leave on the slots: caps, markers, connection flags, colours
 * and group dots. The later ones ask the line about fullness, free space and runs of pieces, then
 * use those answers to shift pieces aside. Each table row gets a fixture of its own, so no row
 * sees the pieces of another.
 */
#include "BoardFixture.h"

#include "board/IndicatorChecker.h"

#include <gtest/gtest.h>

namespace orbisk::testing {
namespace {

// Caps and markers of a line as text: per slot "L" left cap, "R" right cap,
// "n" not-connected marker shown, "_" none of them.
std::string Outline(const BoardFixture& b, std::size_t l) {
    // Every slot adds its cell and one space, so an expected outline ends in a space too: a lone
    // piece in three slots reads "LR n n ".
    std::string s;
    for (std::size_t i = 0; i < b.GetLine(l).SlotCount(); ++i) {
        const PlacementPoint& p = b.Slot(l, i);
        const IndicatorChecker* caps = p.GetIndicatorChecker();
        std::string cell;
        if (caps->left.Object()->ActiveSelf()) cell += 'L';
        if (caps->right.Object()->ActiveSelf()) cell += 'R';
        if (p.notConnectedRoot.Object()->ActiveSelf()) cell += 'n';
        s += (cell.empty() ? "_" : cell) + " ";
    }
    return s;
}

std::string Connected(const BoardFixture& b, std::size_t l) {
    std::string s;
    for (std::size_t i = 0; i < b.GetLine(l).SlotCount(); ++i) s += b.Slot(l, i).haveConnection ? 'c' : '.';
    return s;
}

// Outline and connection are separate results. The outlined run is the first unbroken run of
// pieces wherever it starts, while the connected one has to start at slot 0 with a level other
// than zero. That is why ".53" has two outlined slots and no connected one.
TEST(LinePasses, OutlineConnectionAndColourTable) {
    struct Case {
        const char* pattern;
        const char* outline;   // caps and markers per slot
        const char* connected; // connection flags
        const char* colours;   // palette index per piece, 'd' disabled
        int outlined;
    };
    // The palette index of a connected piece is the connected count less one: "31.7" connects two
    // pieces and gives "11", "123456" connects six and gives "555555". The 7 in "31.7" lies beyond
    // the gap, so it is neither outlined nor connected and shows as disabled.
    const Case cases[] = {
        {".53", "n L R ", "...", "-dd", 2}, // a run may start anywhere, but only a prefix connects
        {"042", "L _ R ", "...", "ddd", 3}, // a leading zero disconnects everything
        {"31.7", "L R n n ", "cc..", "11-d", 2},
        {"5..", "LR n n ", "c..", "0--", 1},
        {"...", "n n n ", "...", "---", 0},
        {"123456", "L _ _ _ _ R ", "cccccc", "555555", 6}, // the colour follows the length
        {"1#2", "LR n n ", "c..", "0-d", 1},               // a locked slot ends the run
    };
    for (const Case& c : cases) {
        BoardFixture b({c.pattern});
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Outline(b, 0), c.outline);
        EXPECT_EQ(Connected(b, 0), c.connected);
        EXPECT_EQ(b.Colours(0), c.colours);
        EXPECT_EQ(b.GetLine(0).OutlinedCount(), c.outlined);
    }
}

// The holder is stretched by hand first, so a scale of one afterwards can only come from the
// refresh. All three slots are full here, and still the line must report no slot that is both full
// and connected.
TEST(LinePasses, LeadingZeroDisconnectsAndResetsItsHolder) {
    BoardFixture b({"042"});
    PlacementPoint& first = b.Slot(0, 0);
    first.GetNumberParent()->SetLocalScale({1, 2, 1});
    LineManager::instance->RunBoardRefresh();
    EXPECT_EQ(first.GetNumberParent()->LocalScale(), Vec3::One());
    EXPECT_FALSE(b.GetLine(0).IsAnyPlacementPointFullAndConnected());
}

// A piece shows a dot when the number of pieces to its right is a multiple of three other than
// zero. In "1234567" slot 0 has six to its right and slot 3 has three, while slot 6 has none and
// stays plain.
TEST(LinePasses, GroupDotsEveryThreeDigitsFromTheRight) {
    struct Case {
        const char* pattern;
        const char* dots; // '*' where a dot shows
        // Each dot at a slot or to its right moves that slot's holder 0.4 to the left. In
        // "1234567" slot 0 has two such dots and stands at -0.8, slots 1 to 3 have one and stand
        // at -0.4, and the last three stay at 0.
        float holderX[7];
        // The outer holder moves right by 0.3 for each dot in the line, by the same amount in
        // every slot: 0.6 for the two dots of "1234567".
        float outerX;
    };
    const Case cases[] = {
        {"123", "...", {0, 0, 0}, 0},
        {"1234", "*...", {-0.4f, 0, 0, 0}, 0.3f},
        {"1234567", "*..*...", {-0.8f, -0.4f, -0.4f, -0.4f, 0, 0, 0}, 0.6f},
    };
    for (const Case& c : cases) {
        BoardFixture b({c.pattern});
        SCOPED_TRACE(c.pattern);
        std::string dots;
        for (std::size_t i = 0; i < b.GetLine(0).SlotCount(); ++i) {
            dots += b.Slot(0, i).GetCurrentNumber()->IsDotShown() ? '*' : '.';
            EXPECT_NEAR(b.Slot(0, i).numberParent->LocalPosition().x, c.holderX[i], 1e-5) << i;
            EXPECT_NEAR(b.Slot(0, i).numberParent0->LocalPosition().x, c.outerX, 1e-5) << i;
        }
        EXPECT_EQ(dots, c.dots);
    }
}

// The two fullness queries differ. IsAllFull passes over locked slots, so even "###" counts as
// full. IsAllUnlockedPointsFull wants more than filled open slots: "12##" fails with two pieces,
// "123##" passes with three, and "012" fails because of its leading zero.
TEST(LineQueries, FullnessTable) {
    struct Case {
        const char* pattern;
        bool allFull, allUnlockedFull;
        // The column is an index from zero, and a fully locked line also answers 0. "###" and
        // "1##" therefore can't be told apart by it.
        int connected, maxColumn;
    };
    const Case cases[] = {
        {"123", true, true, 3, 2},   {"123.", false, false, 3, 3},
        {"012", true, false, 3, 2}, // counted regardless of levels, but never complete
        {"12##", true, false, 2, 1}, {"123##", true, true, 3, 2},
        {"###", true, false, 0, 0},  {"1##", true, false, 1, 0},
    };
    for (const Case& c : cases) {
        BoardFixture b({c.pattern});
        SCOPED_TRACE(c.pattern);
        const Line& line = b.GetLine(0);
        EXPECT_EQ(line.IsAllFull(), c.allFull);
        EXPECT_EQ(line.IsAllUnlockedPointsFull(), c.allUnlockedFull);
        EXPECT_EQ(line.GetConnectedCount(), c.connected);
        EXPECT_EQ(line.GetMaxUnlockedColumn(), c.maxColumn);
    }
}

std::string Levels(const std::vector<PlacementPoint*>& run) {
    std::string s;
    for (const PlacementPoint* p : run) s += static_cast<char>('0' + p->GetLevel());
    return s;
}

// Both runs include the asked slot itself and end at the first empty or locked slot. They are
// listed from the far end back to the asked slot, which is the order in which the pieces can be
// moved one by one.
TEST(LineQueries, FreeSpaceAndRunsTowardEachEnd) {
    struct Case {
        const char* pattern;
        std::size_t at;
        bool spaceRight, spaceLeft;
        const char* fullsAfter; // rightmost first
        const char* fullsLeft;  // leftmost first
    };
    const Case cases[] = {
        {"12.", 0, true, false, "21", "1"},
        {".34", 2, false, true, "4", "34"},
        {"1.3", 1, true, true, "", ""}, // an empty slot counts itself and moves nothing
        {"123#", 1, false, false, "32", "12"},
        {"12#.", 0, true, false, "21",
         "1"}, // the space query looks past locks; level data forbids this layout
    };
    for (const Case& c : cases) {
        BoardFixture b({c.pattern});
        SCOPED_TRACE(c.pattern);
        const Line& line = b.GetLine(0);
        const PlacementPoint* p = &b.Slot(0, c.at);
        EXPECT_EQ(line.HaveSpaceRightOfThis(p), c.spaceRight);
        EXPECT_EQ(line.HaveSpaceLeftOfThis(p), c.spaceLeft);
        // One vector serves both queries without being cleared here, so each query has to replace
        // the old contents rather than append. In "12." the second answer must be "1", not "211".
        std::vector<PlacementPoint*> run;
        line.GetFullsAfterThis(p, run);
        EXPECT_EQ(Levels(run), c.fullsAfter);
        line.GetFullsLeftOfThis(p, run);
        EXPECT_EQ(Levels(run), c.fullsLeft);
    }
}

// Takes the steps that make room at a slot: ask for space on the right first, on the left only if
// there is none, then move the run that way. In "123." at slot 1 the run is 3, 2; the 3 goes to
// slot 3, the 2 to the slot just left, and slot 1 is free in "1.23".
TEST(LineQueries, RelocationMakesRoomTowardTheFreeSide) {
    struct Case {
        const char* pattern;
        std::size_t at;
        const char* after;
    };
    const Case cases[] = {{"12.", 0, ".12"}, {"123.", 1, "1.23"}, {".34", 2, "34."}, {"5.34#", 3, "534.#"}};
    for (const Case& c : cases) {
        BoardFixture b({c.pattern});
        SCOPED_TRACE(c.pattern);
        Line& line = b.GetLine(0);
        PlacementPoint* p = &b.Slot(0, c.at);
        std::vector<PlacementPoint*> run;
        if (line.HaveSpaceRightOfThis(p)) {
            line.GetFullsAfterThis(p, run);
            // The far piece has to move first. Starting with the asked slot would send its piece
            // toward a neighbour that is still full.
            for (PlacementPoint* s : run) s->RelocateToRight();
        } else if (line.HaveSpaceLeftOfThis(p)) {
            line.GetFullsLeftOfThis(p, run);
            for (PlacementPoint* s : run) s->RelocateToLeft();
        }
        // The slots change hands at once, before a frame has run. Only the meeting of piece and
        // holder, checked below, needs time to settle.
        EXPECT_EQ(b.Pattern(0), c.after);
        b.Settle(0.5f);
        for (std::size_t i = 0; i < line.SlotCount(); ++i)
            if (Number* n = b.Slot(0, i).GetCurrentNumber()) {
                // The link must hold from both sides: the slot has the piece, and the piece names
                // that same slot.
                EXPECT_EQ(n->GetCurrentPlacementPoint(), &b.Slot(0, i));
                EXPECT_NEAR(Length(n->GetTransform().Position() - b.Slot(0, i).GetNumberParent()->Position()),
                            0, 1e-3)
                    << "the piece flew into its new holder";
            }
    }
}

TEST(LineQueries, RelocationTowardALockedNeighbourDoesNothing) {
    BoardFixture b({"1#"});
    b.Slot(0, 0).RelocateToRight();
    EXPECT_EQ(b.Pattern(0), "1#");
}

// The answer is the largest column of the single lines, not a sum or the first line's: ".##" gives
// 0 and "..#" gives 1, so the board gives 1.
TEST(BoardRegistry, HighestUnlockedColumnOverAllLines) {
    struct Case {
        std::vector<std::string> lines;
        int column;
    };
    const Case cases[] = {{{"###", "###"}, 0}, {{".##", "..#"}, 1}, {{"...", ".##"}, 2}};
    for (const Case& c : cases) {
        BoardFixture b(c.lines);
        EXPECT_EQ(LineManager::instance->GetMaxUnlockedColumnCount(), c.column);
    }
}

} // namespace
} // namespace orbisk::testing
