/*
 * Carries numbered pieces between the tray and the board lines with made-up pointer and touch
 * events, then checks where they end and what the player sees, hears and feels. Events go into the
 * engine's Input, and the frames run by Settle or Frame act on them. From pick-up to drop the
 * piece is DragHandler's current draggable, and this must be null again once the drop is done.
 * Boards and trays are written as patterns with one character per slot: a digit for a piece, a dot
 * for an empty slot and # for a locked one.
 */
#include "../board/BoardFixture.h"

#include "../effects/FeedbackProbe.h"
#include "app/UiDump.h"
#include "economy/UI_FloatingText.h"
#include "input/InputHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace orbisk::testing {
namespace {

// Puts pieces on the tray by pattern ("23." = a 2, a 3, an empty slot).
void FillTray(BoardFixture& b, const std::string& pattern) {
    // The position in the pattern is the slot index, so a pattern must not be longer than the
    // tray. One character is one piece, which limits levels to a single digit.
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '.') b.Put(b.TraySlot(i), pattern[i] - '0');
    b.Settle(0.3f);
}

// Counts the floating texts in the scene whose whole text equals the one given; a partial match
// does not count.
int FloatingTexts(BoardFixture& b, std::string_view text) {
    std::vector<UI_FloatingText*> all;
    b.engine.GetScene().FindComponents(all);
    int n = 0;
    for (auto* t : all) n += t->Shown() == text ? 1 : 0;
    return n;
}

TEST(Drop, VerdictTable) {
    struct Case {
        const char* what;
        const char* line; // the board line before the drop
        const char* tray; // tray before
        std::size_t from; // tray slot the piece is carried from
        int toLine;       // slot position on the line, or -1 for the tray
        std::size_t to;
        const char* lineAfter;
        const char* trayAfter;
        bool cantMerge;
        // What the player hears from the pick-up on and feels last: every drop answers, a refused one
        // with a "no".
        const char* sound;
        const char* haptic;
    };
    // On a line, a dropped piece pushes its neighbours toward a free slot and those beyond the gap
    // stay: in "12.7" a 5 dropped on slot 1 moves the 2 into the gap and leaves the 7, giving
    // "1527". If there is room only to the left, the pieces move left, so ".34" becomes "345".
    // With no room the piece goes home, and the text appears only when the piece it was dropped on
    // is a 9.
    const Case cases[] = {
        {"free line slot", "...", "5..", 0, 0, 0, "5..", "...", false, "pickUp place", "soft"},
        {"insert, room to the right", "12.", "5..", 0, 0, 0, "512", "...", false, "pickUp place", "soft"},
        {"insert from the right end, room only to the left", ".34", "5..", 0, 0, 2, "345", "...", false,
         "pickUp place", "soft"},
        {"insert in the middle, far piece stays", "12.7", "5..", 0, 0, 1, "1527", "...", false,
         "pickUp place", "soft"},
        {"full line: home, no text", "123", "5..", 0, 0, 1, "123", "5..", false, "pickUp refusal", "refusal"},
        {"full line of a top piece: home with text", "129", "5..", 0, 0, 2, "129", "5..", true,
         "pickUp refusal", "refusal"},
        {"equal tray pieces merge in the ground slot", "...", "33.", 0, -1, 1, "...", ".4.", false,
         "pickUp merge", "soft"},
        {"top-level tray pieces do not merge", "...", "99.", 0, -1, 1, "...", "99.", true, "pickUp refusal",
         "refusal"},
        {"other level on a top piece: home with text", "...", "39.", 0, -1, 1, "...", "39.", true,
         "pickUp refusal", "refusal"},
        {"other level: home without text", "...", "35.", 0, -1, 1, "...", "35.", false, "pickUp refusal",
         "refusal"},
        {"back to a free tray slot", "...", "3..", 0, -1, 2, "...", "..3", false, "pickUp place", "soft"},
        {"locked slot: home, nothing refused", "1#", "5..", 0, 0, 1, "1#", "5..", false, "pickUp", ""},
    };
    for (const Case& c : cases) {
        // Adds the row's name to any failure inside the loop, which otherwise would not tell which
        // case broke.
        SCOPED_TRACE(c.what);
        BoardFixture b({c.line});
        FillTray(b, c.tray);
        // Made after the tray has been filled and has settled, just before the drag it is to
        // follow.
        FeedbackProbe feedback(b.engine);
        const int to = c.toLine < 0 ? b.TrayId(c.to) : b.Id(0, c.to);
        b.Drag(b.TrayId(c.from), to);
        EXPECT_EQ(b.Pattern(0), c.lineAfter);
        EXPECT_EQ(b.TrayPattern(), c.trayAfter);
        EXPECT_EQ(FloatingTexts(b, "Cant Merge"), c.cantMerge ? 1 : 0);
        EXPECT_EQ(DragHandler::instance->CurrentDraggable(), nullptr) << "nothing left in hand";
        EXPECT_EQ(feedback.MoveSounds(), c.sound);
        EXPECT_EQ(feedback.LastHaptic(), c.haptic);
    }
}

TEST(Drop, ARefusedPieceShakesItsHeadAndComesToRest) {
    BoardFixture b({"123"});
    FillTray(b, "5..");
    // The reference is kept through the whole drag, since a refused piece goes back to its slot as
    // the same object.
    Number& piece = *b.TraySlot(0).GetCurrentNumber();
    Input& input = b.engine.GetInput();
    input.OnPointerDown(b.Point(b.TrayId(0), false));
    b.Settle(0.2f);
    const Vec2 over = b.Point(b.Id(0, 1), true);
    input.OnPointerMove(over);
    b.Settle(0.2f);
    input.OnPointerUp(over);
    float widest = 0;
    // The swing is sampled frame by frame because its widest point falls somewhere between the
    // release and the rest.
    for (int frame = 0; frame < 12; ++frame) {
        b.Settle(BoardFixture::kDt);
        // How far the piece's side has turned in the board's plane, degrees.
        const Vec3 side = piece.meshRoot->LocalRotation() * Vec3{1, 0, 0};
        // The angle of the turned x axis in the x-z plane, times 180 / pi. The absolute value lets
        // a swing to either side count: a side of (0.985, 0, 0.174) gives about 10 degrees.
        widest = std::max(widest, std::fabs(std::atan2(side.z, side.x)) * 57.2958f);
    }
    EXPECT_GT(widest, 8.0f) << "it swings about its up axis";
    b.Settle(0.6f);
    EXPECT_NEAR(Length(piece.meshRoot->LocalRotation() * Vec3{1, 0, 0} - Vec3{1, 0, 0}), 0, 1e-3f)
        << "and ends as it was";
    EXPECT_EQ(b.TrayPattern(), "5..");
}

TEST(Drop, WithTextLanesARefusalRisesBetweenTheLinesClearOfEveryDigit) {
    BoardLayout layout;
    layout.lineSpacing = 2.1f;
    layout.textLane = 0.65f;
    layout.textHeight = 0.6f;
    layout.textRiseTo = 2.2f;
    // Both lines are full of top pieces, so the drop has no room and lands on a 9, which is the
    // case that brings up the text.
    BoardFixture b({"9999", "9999"}, 3, true, 10, false, nullptr, layout);
    FillTray(b, "9..");
    Input& input = b.engine.GetInput();
    input.OnPointerDown(b.Point(b.TrayId(0), false));
    b.Settle(0.2f);
    input.OnPointerMove(b.Point(b.Id(1, 1), true));
    b.Settle(0.2f);
    input.OnPointerUp(b.Point(b.Id(1, 1), true));
    // Just one frame, so that the loop below sees the text from near the start of its rise.
    b.engine.Frame(BoardFixture::kDt);
    ASSERT_EQ(FloatingTexts(b, "Cant Merge"), 1);
    // Two boxes overlap when each one starts before the other ends, on both axes. The comparison
    // is strict, so boxes that only touch are clear: for spans 0 to 10 and 10 to 20, 10 < 10
    // fails.
    const auto overlap = [](const nlohmann::json& a, const nlohmann::json& d) {
        return a["x"] < d["x"].get<float>() + d["w"].get<float>() &&
               d["x"] < a["x"].get<float>() + a["w"].get<float>() &&
               a["y"] < d["y"].get<float>() + d["h"].get<float>() &&
               d["y"] < a["y"].get<float>() + a["h"].get<float>();
    };
    int seen = 0;
    // The text moves, so it is checked against every digit in each frame and not only at its end.
    for (float t = 0; t < 1.5f; t += BoardFixture::kDt) {
        const nlohmann::json ui = DumpUi(b.engine, 1);
        for (const auto& text : ui["payoutTexts"]) {
            ++seen;
            for (const auto& digit : ui["digits"])
                ASSERT_FALSE(overlap(text["rect"], digit["rect"]))
                    << "at " << t << " s over the piece in slot " << digit["slot"];
        }
        b.engine.Frame(BoardFixture::kDt);
    }
    // Without this the test would pass even if no text had ever appeared, as the inner loops would
    // have nothing to check.
    EXPECT_GT(seen, 30) << "the text was there to be seen";
}

// Equal pieces merge on the tray but not on a line: here the old 3 in slot 1 moves over to the
// free slot.
TEST(Drop, EqualPiecesOnALineInsertInsteadOfMerging) {
    BoardFixture b({"33."});
    FillTray(b, "3..");
    b.Drag(b.TrayId(0), b.Id(0, 1));
    EXPECT_EQ(b.Pattern(0), "333");
}

TEST(Drop, APieceTakenFromAFullLineCanGoBackOverItsNeighbours) {
    BoardFixture b({"123"});
    // Lifting the 3 frees its own slot, so the line reads "12." during the carry. Dropped on slot
    // 0, the piece pushes the 1 and the 2 to the right.
    b.Drag(b.Id(0, 2), b.Id(0, 0));
    EXPECT_EQ(b.Pattern(0), "312");
}

TEST(Drop, MergingAPieceFromTheBoardFreesItsLineSlot) {
    BoardFixture b({"12."});
    FillTray(b, "2..");
    // The 2 from the line meets the 2 on the tray and they become a 3 there; the line must keep no
    // trace of it, neither in its pattern nor in its digits.
    b.Drag(b.Id(0, 1), b.TrayId(0));
    EXPECT_EQ(b.Pattern(0), "1..");
    EXPECT_EQ(b.TrayPattern(), "3..");
    EXPECT_EQ(b.GetLine(0).RunDigits(), "1");
}

TEST(Drop, DroppedOverNothingOrOutsideTheWindowFliesHome) {
    for (Vec2 outside : {Vec2{270, 10}, Vec2{-80, -80}, Vec2{2000, 5000}}) {
        BoardFixture b({"..."});
        FillTray(b, "4..");
        b.Drag(b.TrayId(0), 0, outside);
        EXPECT_EQ(b.TrayPattern(), "4..");
        Number* piece = b.TraySlot(0).GetCurrentNumber();
        ASSERT_NE(piece, nullptr);
        // The pattern only tells which slot owns the piece; this checks that it has also travelled
        // all the way back.
        EXPECT_NEAR(Length(piece->GetTransform().Position() - b.TraySlot(0).GetNumberParent()->Position()), 0,
                    1e-3);
        EXPECT_EQ(DragHandler::instance->CurrentDraggable(), nullptr);
    }
}

TEST(Drop, ASecondFingerDropsThePiece) {
    BoardFixture b({"..."});
    FillTray(b, "4..");
    Input& input = b.engine.GetInput();
    input.OnTouchStart(1, b.Point(b.TrayId(0), false));
    b.Settle(0.2f);
    ASSERT_NE(DragHandler::instance->CurrentDraggable(), nullptr);
    // The first finger stays down over the line, so only the second touch can end the carry.
    input.OnTouchMove(1, b.Point(b.Id(0, 0), true));
    b.Settle(0.2f);
    input.OnTouchStart(2, {100, 100});
    b.Settle(0.3f);
    EXPECT_EQ(DragHandler::instance->CurrentDraggable(), nullptr) << "a second finger ends the carry";
    EXPECT_EQ(b.Pattern(0), "4..") << "dropped where it was";
    // Both fingers lift away from the piece, and these late ends must not move it or drop it a
    // second time.
    input.OnTouchEnd(2, {100, 100});
    input.OnTouchEnd(1, {100, 100});
    b.Settle(0.3f);
    EXPECT_EQ(b.Pattern(0), "4..");
}

TEST(Input, ShortTapOnABoardPieceDoesNotPickItUp) {
    BoardFixture b({"5.."});
    Input& input = b.engine.GetInput();
    const Vec2 at = b.Point(b.Id(0, 0), false);
    input.OnPointerDown(at);
    b.Settle(0.1f); // under the 0.125 s hold
    input.OnPointerUp(at);
    b.Settle(0.1f);
    EXPECT_EQ(DragHandler::instance->CurrentDraggable(), nullptr);
    EXPECT_EQ(b.Pattern(0), "5..");
    input.OnPointerDown(at);
    b.Settle(0.2f); // held long enough
    EXPECT_NE(DragHandler::instance->CurrentDraggable(), nullptr);
    // The slot is freed at pick-up and not at the drop, which is what lets a piece from a full
    // line be put back among its neighbours.
    EXPECT_EQ(b.Pattern(0), "...") << "its slot is free at once";
    input.OnPointerUp(at);
    b.Settle(0.5f);
}

// Both events arrive before any frame has run, so the press is already over when the input is
// first looked at, and no piece may be left in hand.
TEST(Input, PressAndReleaseInOneFrameNeverPicksUp) {
    BoardFixture b({"..."});
    FillTray(b, "4..");
    Input& input = b.engine.GetInput();
    const Vec2 at = b.Point(b.TrayId(0), false);
    input.OnPointerDown(at);
    input.OnPointerUp(at);
    b.Settle(0.3f);
    EXPECT_EQ(DragHandler::instance->CurrentDraggable(), nullptr);
    EXPECT_EQ(b.TrayPattern(), "4..");
}

TEST(Input, APieceStillSlidingOntoTheTrayCanBePickedUp) {
    // A new tray piece slides in from the side for a quarter second; a finger already on its
    // slot takes it there.
    BoardFixture b({"..."});
    b.Tray().SpawnNewNumber();
    const Vec2 at = b.Point(b.TrayId(0), false);
    Input& input = b.engine.GetInput();
    input.OnPointerDown(at);
    b.engine.Frame(BoardFixture::kDt);
    b.engine.Frame(BoardFixture::kDt);
    EXPECT_NE(DragHandler::instance->CurrentDraggable(), nullptr);
    input.OnPointerUp(at);
    b.Settle(0.5f);
    EXPECT_EQ(DragHandler::instance->CurrentDraggable(), nullptr);
    // The test does not set the level of the new piece, so it can only check that the tray is not
    // empty.
    EXPECT_NE(b.TrayPattern(), "...") << "let go over its slot, it is back on the tray";
}

} // namespace
} // namespace orbisk::testing
