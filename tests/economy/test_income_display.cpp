/*
 * Checks the income label at two levels: the text formatter is called directly with a caller's
 * buffer, and the updater component is run frame by frame inside a small scene. IncomeRig builds
 * that scene, points the updater at its label, icon and speed, and subscribes it to the input
 * handler's press event, so a simulated pointer press reaches it along the event route. Time
 * passes only through Frames and Press, so the expected texts, multiplier and flash colours are
 * tied to frame counts at the fixture's fixed step.
 */
#include "../board/BoardFixture.h"

#include "economy/Extends.h"
#include "economy/IncomeTextUpdater.h"
#include "input/InputHandler.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "progression/UpgradeCardSpeed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace orbisk::testing {
namespace {

using Tavel::Genericsystems::Extends;

std::string IncomeText(double income) {
    char buf[64];
    // The returned length is that of the whole text even when the buffer cuts it, so building the
    // string from it is valid only while every text fits in the 64 bytes.
    const std::size_t n = IncomeTextUpdater::FormatIncomeText(buf, sizeof buf, income);
    return std::string(buf, n);
}

TEST(IncomeText, Forms) {
    // 1e30 does not fit in 64 bits, so its row expects the text of the largest uint64. NaN has no
    // whole amount at all and gets a text of its own.
    const std::pair<double, std::string> cases[] = {
        {12.34, "12.3/sec"},
        {24.68, "24.7/sec"},
        {999.96, "1000.0/sec"}, // still below 1000, so the one-decimal form
        {1500, "1.50 K/sec"},
        {1000.9, "1.00 K/sec"}, // the whole amount is shown
        {0, "0.0/sec"},
        {2.5e9, "2.50 B/sec"},
        {1e30, Extends::ToMoneyString(std::numeric_limits<std::uint64_t>::max()) + "/sec"},
        {std::nan(""), "NaN/sec"},
    };
    for (const auto& [income, text] : cases) EXPECT_EQ(IncomeText(income), text) << income;
}

// The values sit on both sides of the unit changes, such as 999999 and 1000000, where two
// formatters could round differently. All of them are far below 2^53, so the cast to double is
// exact.
TEST(IncomeText, MoneyPartReadsAsTheShortMoneyForm) {
    // The label formats into its own buffer; it must read exactly as every other money label.
    for (std::uint64_t v : {1000ull, 1005ull, 999999ull, 1000000ull, 123456789ull, 999999999ull,
                            1000000000ull, 98765432109ull, 1000000000000ull})
        EXPECT_EQ(IncomeText(static_cast<double>(v)), Extends::ToMoneyString(v) + "/sec") << v;
}

TEST(IncomeText, ShortBufferStaysTerminated) {
    // Six bytes leave room for five characters and the terminator: "1.50 K/sec" is cut to "1.50 ",
    // yet the result is still the full length, 10.
    char buf[6];
    EXPECT_EQ(IncomeTextUpdater::FormatIncomeText(buf, sizeof buf, 1500), std::string("1.50 K/sec").size());
    EXPECT_EQ(std::string(buf), "1.50 ");
}

// The income label of a small board paying 12 per payment round.
class IncomeRig {
public:
    // With the default speed of 4 the label shows exactly the line's payment, which keeps the
    // expected numbers easy to read. The updater holds plain pointers to the label, icon and
    // speed, so they must be set before the first frame runs.
    explicit IncomeRig(const char* line = "12.", float speed = 4) : b({line}) {
        b.speed.SetValue(speed);
        SceneObject& object = b.engine.GetScene().CreateObject("Income");
        updater = &object.AddComponent<IncomeTextUpdater>();
        label = &b.engine.GetScene().CreateObject("Label", &object).AddComponent<TextLabel>("Income");
        icon = &b.engine.GetScene().CreateObject("Icon", &object).AddComponent<UiImage>();
        updater->moneyText = label;
        updater->incomeImage = icon;
        updater->speed = &b.speed;
        // As the level builder wires it: the presses the board takes.
        b.engine.GetScene().FindComponent<InputHandler>()->onPress.Add(
            Callback::Of<&IncomeTextUpdater::OnBoardPress>(*updater));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) b.engine.Frame(BoardFixture::kDt);
    }
    // A press on a corner of the screen, away from the board (which still takes it as a tap), or at `at`.
    void Press(Vec2 at = {2, 2}) {
        // Exactly one frame runs between down and up and none after the release, so a check right
        // after Press sees the state of the press frame itself.
        b.engine.GetInput().OnPointerDown(at);
        Frames(1);
        b.engine.GetInput().OnPointerUp(at);
    }
    const std::string& Text() const { return label->Text(); }

    BoardFixture b;
    IncomeTextUpdater* updater = nullptr;
    TextLabel* label = nullptr;
    UiImage* icon = nullptr;
};

TEST(IncomeTextUpdater, ShowsIncomePerSecondAfterTheFirstSecond) {
    struct Case {
        const char* line;
        float speed;
        const char* text;
    };
    // Income per second is the payment times speed times 0.25: a payment of 12 at speed 8 gives 12
    // x 2 = 24.
    const Case cases[] = {
        {"12.", 4, "12.0/sec"}, // speed x 0.25 = 1
        {"12.", 8, "24.0/sec"},
        {"...", 4, "0.0/sec"}, // no connected line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        IncomeRig rig(c.line, c.speed);
        // 55 frames and then 65 in all lie on either side of the one-second mark, so a little
        // drift in the summed frame times cannot change the outcome.
        rig.Frames(55);
        EXPECT_EQ(rig.Text(), "Income") << "the authored text stays for the first second";
        rig.Frames(10);
        EXPECT_EQ(rig.Text(), c.text);
    }
}

TEST(IncomeTextUpdater, APressDoublesTheIncomeForThreeQuartersOfASecond) {
    IncomeRig rig;
    // Gets past the first second, so that the label already shows a number when the press comes.
    rig.Frames(70);
    rig.Press();
    EXPECT_EQ(rig.Text(), "12.0/sec") << "the press frame still shows the plain income";
    // The multiplier is already 2 while the text is still the old one; the text catches up in the
    // next frame.
    EXPECT_EQ(rig.updater->clickMult, 2);
    rig.Frames(1);
    EXPECT_EQ(rig.Text(), "24.0/sec");
    // Now 41 frames after the press frame, short of the 45 that make three quarters of a second;
    // the next ten frames go past them.
    rig.Frames(40);
    EXPECT_EQ(rig.Text(), "24.0/sec");
    rig.Frames(10);
    EXPECT_EQ(rig.Text(), "12.0/sec");
    EXPECT_EQ(rig.updater->clickMult, 1);
}

TEST(IncomeTextUpdater, PressesHalfASecondApartKeepTheDoubleAndRestartTheFlash) {
    IncomeRig rig;
    rig.Frames(70);
    // One pass is 30 frames, the press frame and 29 more. That is shorter than the doubling lasts,
    // so each press renews it before it can lapse.
    for (int press = 0; press < 4; ++press) {
        rig.Press();
        const Color c = rig.icon->color;
        EXPECT_NEAR(c.r, IncomeTextUpdater::kFlashColor.r, 0.01f) << "press " << press << ": green again";
        EXPECT_NEAR(c.b, IncomeTextUpdater::kFlashColor.b, 0.01f);
        rig.Frames(29);
        EXPECT_EQ(rig.Text(), "24.0/sec") << "press " << press;
    }
    // The loop left 29 frames after the last press, so this makes 59. The 62 further down bring it
    // to 121, just past the two seconds the fade takes.
    rig.Frames(30); // one second after the last press: halfway to white
    EXPECT_NEAR(rig.icon->color.r, 0.8f, 0.02f);
    EXPECT_TRUE(rig.updater->IsFlashing());
    rig.Frames(62);
    EXPECT_EQ(rig.icon->color, Color::White());
    EXPECT_FALSE(rig.updater->IsFlashing());
    EXPECT_EQ(rig.Text(), "12.0/sec");
}

TEST(IncomeTextUpdater, APressThatACardTakesDoublesNothingAndFlashesNothing) {
    IncomeRig rig;
    rig.Frames(70);
    const SceneObject& card = rig.b.engine.GetScene().FindComponent<UpgradeCardSpeed>()->Owner();
    UiCanvas* canvas = nullptr;
    // Climbs from the card to the nearest ancestor with a canvas, which is needed to turn the
    // card's rectangle into a screen position for the press.
    for (const Transform* t = &card.GetTransform(); t && !canvas; t = t->Parent())
        canvas = t->Object().GetComponent<UiCanvas>();
    ASSERT_NE(canvas, nullptr);
    rig.Press(canvas->CanvasToScreen(canvas->RectOf(card).Center()));
    // A doubled text would only show one frame after the press, so checking at once would prove
    // nothing.
    rig.Frames(2);
    EXPECT_EQ(rig.Text(), "12.0/sec") << "the card's press is no tap of the board";
    EXPECT_EQ(rig.updater->clickMult, 1);
    EXPECT_FALSE(rig.updater->IsFlashing());
}

TEST(IncomeTextUpdater, InitShowsOnePaymentWithoutTheSpeed) {
    IncomeRig rig("12.", 8);
    // No frame has run, so the text comes from Init itself. At speed 8 the per-second figure would
    // be 24; 12 shows that the speed is left out.
    rig.updater->Init();
    EXPECT_EQ(rig.Text(), "12.0/sec");
    EXPECT_EQ(rig.updater->totalMoney, 12);
}

} // namespace
} // namespace orbisk::testing
