/*
 * Drives a whole Engine frame by frame with made-up pointer and key input to check a hand that
 * follows the pointer and a cover that a tap takes away. Input is handed over first, and its
 * effect is read only after the next Frame call.
 */
#include "effects/AdsHandController.h"
#include "effects/TapToStart.h"
#include "platform/engine/Engine.h"
#include "platform/render/Animator.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace orbisk::testing {
namespace {

using Tavel::Genericsystems::AdsHandController;
using Tavel::Genericsystems::TapToStart;

struct HandRun {
    HandRun() {
        SceneObject& hand = engine.GetScene().CreateObject("Hand");
        animator = &hand.AddComponent<Animator>();
        controller = &hand.AddComponent<AdsHandController>();
        // The child gives the hand a Child(0), which the Tab check needs.
        engine.GetScene().CreateObject("Picture", &hand);
        engine.Frame(0.016f);
    }
    std::vector<std::string_view> Triggers() const { return animator->RecentTriggers(); }

    Engine engine;
    Animator* animator = nullptr;
    AdsHandController* controller = nullptr;
};

TEST(AdsHandController, APressAndAReleaseInOneFrameSetBothTriggersInOrder) {
    // Triggers and final speed must not depend on the follow mode. Both events arrive before the
    // frame runs, so neither may swallow the other.
    for (bool follow : {true, false}) {
        HandRun run;
        run.controller->Followmouse = follow;
        run.engine.GetInput().OnPointerDown({100, 100});
        run.engine.GetInput().OnPointerUp({100, 100});
        run.engine.Frame(0.016f);
        EXPECT_EQ(run.Triggers(), (std::vector<std::string_view>{"HStart", "HEnd"})) << "follow " << follow;
        // The pointer is already up when the frame ends, so the speed must be the free one.
        EXPECT_EQ(run.controller->followspeed, AdsHandController::kFreeFollow);
    }
}

TEST(AdsHandController, SitsOnAHeldPointerAndCreepsAfterAFreeOne) {
    HandRun run;
    run.engine.GetInput().OnPointerDown({200, 300});
    run.engine.Frame(0.016f);
    EXPECT_EQ(run.controller->GetTransform().LocalPosition(), (Vec3{200, 300, 0}));
    run.engine.GetInput().OnPointerUp({200, 300});
    run.engine.GetInput().OnPointerMove({300, 300});
    run.engine.Frame(0.016f);
    // The free hand starts at 200 with the pointer at 300, so one frame takes it to 200 + 100 / 10
    // = 210.
    EXPECT_NEAR(run.controller->GetTransform().LocalPosition().x, 210, 1e-3f) << "a tenth of the way";

    // F pins it; Tab hides the picture.
    run.engine.GetInput().OnKeyDown(Key::F);
    run.engine.GetInput().OnKeyDown(Key::Tab);
    run.engine.Frame(0.016f);
    const Vec3 pinned = run.controller->GetTransform().LocalPosition();
    // A far jump of the pointer would show at once if the pin did not hold.
    run.engine.GetInput().OnPointerMove({0, 0});
    run.engine.Frame(0.016f);
    EXPECT_EQ(run.controller->GetTransform().LocalPosition(), pinned);
    EXPECT_FALSE(run.controller->GetTransform().Child(0).Object().ActiveSelf());
}

// Counts the start cover's hook.
struct Starts : Object {
    int count = 0;
    void Start() { ++count; }
};

TEST(TapToStart, TheHookRunsOnceAndTheCoverGoes) {
    Engine engine;
    Starts starts;
    SceneObject& cover = engine.GetScene().CreateObject("Cover");
    cover.AddComponent<TapToStart>().OnClick.Add(Callback::Of<&Starts::Start>(starts));
    engine.Frame(0.016f);
    EXPECT_EQ(starts.count, 0);
    // Only the first of the three taps may reach the hook, since it also switches the cover off.
    for (int i = 0; i < 3; ++i) {
        engine.GetInput().OnPointerDown({1, 1});
        engine.GetInput().OnPointerUp({1, 1});
        engine.Frame(0.016f);
    }
    EXPECT_EQ(starts.count, 1);
    EXPECT_FALSE(cover.ActiveSelf());
}

} // namespace
} // namespace orbisk::testing
