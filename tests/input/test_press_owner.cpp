#include "../board/BoardFixture.h"
#include "../effects/FeedbackProbe.h"

#include "input/InputHandler.h"
#include "platform/ui/UiCanvas.h"
#include "progression/UpgradeCardSpeed.h"

#include <gtest/gtest.h>

namespace orbisk::testing {
namespace {

// The canvas an element is laid out on.
UiCanvas* CanvasOf(const SceneObject& o) {
    for (const Transform* t = &o.GetTransform(); t; t = t->Parent())
        if (auto* c = t->Object().GetComponent<UiCanvas>()) return c;
    return nullptr;
}

// A press belongs to whoever is under the finger, whatever order the frame's components run in: the
// level's cards look at the press after the board's input handler, yet a press on a card (even on
// the corner its rounding leaves undrawn) is the card's alone, with no tap round on the board.
TEST(PressOwner, APressOnACardIsTheCardsAndNoTapOnTheBoard) {
    BoardFixture b({"12.", "..."});
    FeedbackProbe feedback(b.engine);
    const InputHandler& input = *b.engine.GetScene().FindComponent<InputHandler>();
    const SceneObject& card = b.engine.GetScene().FindComponent<UpgradeCardSpeed>()->Owner();
    UiCanvas& on = *CanvasOf(card);
    const Rect r = on.RectOf(card);
    struct Case {
        const char* what;
        Vec2 at; // screen pixels
        int boardPresses;
        int cardAnswers;
    };
    const Case cases[] = {
        {"the card's middle", on.CanvasToScreen(r.Center()), 0, 1},
        {"the card's rounded corner", on.CanvasToScreen({r.x + 4, r.y + 4}), 0, 1},
        {"an empty slot of the board", b.Point(b.Id(1, 1), false), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b.Settle(0.6f); // a refused card swings back before it takes another press
        const int presses = input.BoardPresses();
        const int answers = feedback.haptics.presetCount;
        b.engine.GetInput().OnPointerDown(c.at);
        b.Settle(0.05f);
        const bool bounced = b.GetLine(0).dollarRoot->LocalScale().y > 1.001f;
        EXPECT_EQ(bounced, c.boardPresses > 0) << "the paying line's dollar mark bounces for a tap round";
        b.engine.GetInput().OnPointerUp(c.at);
        b.Settle(0.1f);
        EXPECT_EQ(input.BoardPresses() - presses, c.boardPresses);
        EXPECT_EQ(feedback.haptics.presetCount - answers, c.cardAnswers) << "the card buys or refuses";
    }
}

} // namespace
} // namespace orbisk::testing
