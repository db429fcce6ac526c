#include "../board/BoardFixture.h"

#include "app/GuideBuild.h"
#include "core/TutorialGuide.h"
#include "core/TutorialHand.h"
#include "economy/MoneyComponent.h"
#include "economy/UI_TapToSpeedUp.h"
#include "input/PlayerController.h"
#include "platform/ui/UiCanvas.h"
#include "progression/UpgradeCardAdd.h"
#include "progression/UpgradeIndividual.h"

#include <gtest/gtest.h>

namespace orbisk::testing {
namespace {

using Step = TutorialGuide::Step;
using Motion = TutorialHand::Motion;

// A board with the guide over it, its step starting at `saved`.
struct GuideRig {
    explicit GuideRig(std::vector<std::string> lines, Step saved = Step::Drag) : b(std::move(lines)) {
        step.SetDefaultValue(static_cast<std::int32_t>(saved));
        step.Init();
        BuildGuide(b.engine.GetScene(), &step, nullptr);
        guide = b.engine.GetScene().FindComponent<TutorialGuide>();
        hand = b.engine.GetScene().FindComponent<TutorialHand>();
        canvas = guide->canvas.Get();
        b.Settle(0.1f);
    }
    // The screen point (pixels) of the hand's fingertip.
    Vec2 Fingertip() const { return canvas->CanvasToScreen(hand->Fingertip()); }
    void Tap() {
        b.engine.GetInput().OnPointerDown({270, 100});
        b.Settle(0.05f);
        b.engine.GetInput().OnPointerUp({270, 100});
        b.Settle(0.05f);
    }

    BoardFixture b;
    Tavel::Cref::CrefINT step;
    const UiCanvas* canvas = nullptr;
    // Read through references: a finished guide goes, hand and all.
    Ref<TutorialGuide> guide;
    Ref<TutorialHand> hand;
    Step CurrentStep() const { return TutorialGuide::StepOf(step.Value()); }
    bool Gone() const { return !guide && !hand; }
};

// The points are padded with a zero z so that the length of a Vec3 serves for the flat distance.
float Distance(Vec2 a, Vec2 b) { return Length(Vec3{a.x - b.x, a.y - b.y, 0}); }

TEST(TutorialGuide, ShowsTheDragThenTheTapThenIsGone) {
    GuideRig rig({"...", "..."});
    EXPECT_EQ(rig.CurrentStep(), Step::Drag);
    EXPECT_EQ(rig.hand->CurrentMotion(), Motion::Hidden) << "nothing on the tray to show yet";

    rig.b.Put(rig.b.TraySlot(0), 3);
    rig.b.Settle(0.3f);
    EXPECT_EQ(rig.hand->CurrentMotion(), Motion::Drag);
    // The loop starts with the finger on the tray piece and carries it to the first line's first slot.
    float nearTray = 1e9f, nearTarget = 1e9f;
    const Vec2 tray = rig.b.Point(rig.b.TrayId(0), false), target = rig.b.Point(rig.b.Id(0, 0), true);
    for (float t = 0; t < TutorialHand::kDragLoop; t += BoardFixture::kDt) {
        rig.b.Settle(BoardFixture::kDt);
        nearTray = std::min(nearTray, Distance(rig.Fingertip(), tray));
        nearTarget = std::min(nearTarget, Distance(rig.Fingertip(), target));
    }
    EXPECT_LT(nearTray, 3.0f);
    EXPECT_LT(nearTarget, 3.0f) << "it ends where a finger holds the piece over the slot";

    // Carrying, the player sees the board, not the hand; a drop that places nothing changes nothing.
    Input& input = rig.b.engine.GetInput();
    input.OnPointerDown(tray);
    rig.b.Settle(0.2f);
    EXPECT_EQ(rig.hand->CurrentMotion(), Motion::Hidden);
    input.OnPointerUp(tray);
    rig.b.Settle(0.5f);
    EXPECT_EQ(rig.CurrentStep(), Step::Drag);
    EXPECT_EQ(rig.hand->CurrentMotion(), Motion::Drag);

    rig.b.Drag(rig.b.TrayId(0), rig.b.Id(1, 0));
    EXPECT_EQ(rig.CurrentStep(), Step::Tap) << "placed on a line";
    EXPECT_EQ(rig.step.Value(), 1) << "and saved";
    EXPECT_EQ(rig.hand->CurrentMotion(), Motion::Tap);
    EXPECT_LT(Distance(rig.Fingertip(), rig.b.Point(rig.b.Id(1, 0), false)), 3.0f)
        << "over the line that pays";

    rig.Tap();
    EXPECT_EQ(rig.CurrentStep(), Step::Card) << "on to the new piece card";
    EXPECT_EQ(rig.step.Value(), 3);
    EXPECT_EQ(rig.hand->CurrentMotion(), Motion::Hidden)
        << "the fixture's card has no price: never affordable";
    rig.step.SetValue(static_cast<std::int32_t>(Step::Done));
    rig.b.Settle(0.1f);
    EXPECT_TRUE(rig.Gone()) << "done, the guide took itself away";

    // Another piece, another placement: it stays gone.
    rig.b.Put(rig.b.TraySlot(0), 3);
    rig.b.Settle(0.3f);
    rig.b.Drag(rig.b.TrayId(0), rig.b.Id(0, 0));
    rig.b.Settle(TutorialHand::kDragLoop);
    EXPECT_EQ(rig.CurrentStep(), Step::Done);
    EXPECT_EQ(rig.b.engine.GetScene().FindComponent<TutorialHand>(), nullptr);
}

TEST(TutorialGuide, TheTapHintIsShortEvenWithoutATap) {
    GuideRig rig({"..."});
    rig.b.Put(rig.b.TraySlot(0), 2);
    rig.b.Settle(0.3f);
    rig.b.Drag(rig.b.TrayId(0), rig.b.Id(0, 1));
    ASSERT_EQ(rig.CurrentStep(), Step::Tap);
    rig.b.Settle(TutorialGuide::kTapHintDelay + TutorialGuide::kTapHintSeconds + 0.2f);
    EXPECT_EQ(rig.CurrentStep(), Step::Card);
}

// The card step: the hand taps the new piece card the first time the tray is empty and the card can be
// paid for, and the guide ends once a piece comes.
TEST(TutorialGuide, ShowsTheNewPieceCardWhenTheTrayIsEmptyAndItCanBePaid) {
    GuideRig rig({"4.."}, Step::Card);
    auto* card = rig.b.engine.GetScene().FindComponent<UpgradeCardAdd>();
    ASSERT_NE(card, nullptr);
    SO_Upgrade prices;
    prices.costList = {10};
    card->data = &prices;
    MoneyComponent& wallet = *PlayerController::instance->GetMoneyComp();
    struct Case {
        const char* what;
        double money;
        bool trayPiece;
        Motion motion;
    };
    const Case cases[] = {
        {"short of the price: nothing to show", 5, false, Motion::Hidden},
        {"a piece on the tray: nothing to buy yet", 50, true, Motion::Hidden},
        {"empty tray and the money: the hand taps the card", 50, false, Motion::Tap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wallet.DecreaseMoney(wallet.GetCurrentMoney());
        wallet.GainMoney(c.money);
        if (c.trayPiece) rig.b.Put(rig.b.TraySlot(0), 1);
        rig.b.Settle(0.1f);
        EXPECT_EQ(rig.hand->CurrentMotion(), c.motion);
        EXPECT_EQ(rig.CurrentStep(), Step::Card);
        if (rig.b.TraySlot(0).IsFull()) rig.b.TraySlot(0).SetEmpty();
    }
    // The fingertip is on the card's middle.
    const Vec2 tip = rig.Fingertip();
    UiCanvas* cards = nullptr;
    for (const Transform* t = &card->GetTransform(); t && !cards; t = t->Parent())
        cards = t->Object().GetComponent<UiCanvas>();
    ASSERT_NE(cards, nullptr);
    EXPECT_LT(Distance(tip, cards->CanvasToScreen(cards->RectOf(card->Owner()).Center())), 3.0f);
    // The piece the card sends ends the guide.
    rig.b.Put(rig.b.TraySlot(0), 1);
    rig.b.Settle(0.1f);
    EXPECT_EQ(rig.CurrentStep(), Step::Done);
    EXPECT_TRUE(rig.Gone());
}

// The tap hint waits until a tap pays and the guide has let go of the screen: through the drag and the
// tap steps, and in the card step while the hand points (here it never does: the card has no price).
TEST(TutorialGuide, TheTapHintWaitsForAPayingLineAndTheHandToGo) {
    BoardFixture b({"..."});
    Tavel::Cref::CrefINT step;
    step.SetDefaultValue(static_cast<std::int32_t>(Step::Drag));
    step.Init();
    SceneObject& hintObject = b.engine.GetScene().CreateObject("TapHint");
    auto& hint = hintObject.AddComponent<UI_TapToSpeedUp>();
    hint.root = &b.engine.GetScene().CreateObject("Root", &hintObject);
    BuildGuide(b.engine.GetScene(), &step, &hint);
    b.Settle(0.5f);
    EXPECT_FALSE(hint.Shown()) << "no line pays yet";

    b.Put(b.TraySlot(0), 3);
    b.Settle(0.3f);
    b.Drag(b.TrayId(0), b.Id(0, 0));
    ASSERT_EQ(TutorialGuide::StepOf(step.Value()), Step::Tap);
    EXPECT_FALSE(hint.Shown()) << "the line pays, but the hand shows the tap";
    b.Settle(TutorialGuide::kTapHintDelay + TutorialGuide::kTapHintSeconds + 0.2f);
    ASSERT_EQ(TutorialGuide::StepOf(step.Value()), Step::Card);
    b.Settle(0.5f);
    EXPECT_TRUE(hint.Shown()) << "the hand is gone and a tap pays";

    // A press sends it away for a while (as the tap handler does); it comes back while the line still pays.
    hint.Hide();
    b.Settle(0.5f);
    EXPECT_FALSE(hint.Shown());
    b.Settle(UI_TapToSpeedUp::kAwayAfterPress);
    EXPECT_TRUE(hint.Shown());

    // No paying line, no hint.
    b.Slot(0, 0).SetEmpty();
    b.Settle(0.5f);
    EXPECT_FALSE(hint.Shown());
}

TEST(TutorialGuide, WhatALevelShowsAtItsStart) {
    struct Case {
        const char* what;
        Step saved;
        const char* line;
        Step after;
    };
    const Case cases[] = {
        {"a fresh board is shown the drag", Step::Drag, "...", Step::Drag},
        {"a board from before the guide, with pieces, needs no showing", Step::Drag, "4..", Step::Done},
        {"a restart during the tap hint moves on to the card", Step::Tap, "4..", Step::Card},
        {"done stays done, even on an empty board", Step::Done, "...", Step::Done},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuideRig rig({c.line}, c.saved);
        EXPECT_EQ(rig.CurrentStep(), c.after);
        EXPECT_EQ(rig.Gone(), c.after == Step::Done);
    }
    EXPECT_EQ(TutorialGuide::StepOf(7), Step::Done) << "a step the guide does not know reads as done";
    EXPECT_EQ(TutorialGuide::StepOf(-1), Step::Done);
}

} // namespace
} // namespace orbisk::testing
