/*
 * Checks how raw pointer, touch and key events turn into the state a game reads once per frame.
 * Events go in through the On... calls, a frame begins through Engine::Frame or a direct
 * BeginFrame, and then the edges, holds, touch count and position are queried. Pointer tests
 * compare four of these answers at once through ExpectFlags, while key tests ask key by key. Each
 * test builds its own Input or Engine, so no state carries over between them.
 */
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

namespace orbisk {
namespace {

// The order matches the braces in the expectations: {true, false, true, 0} means pressed and
// released within one frame, with no finger left.
struct Flags {
    bool down, held, up;
    int touches;
};

Flags Read(const Input& in) {
    return {in.PointerWentDown(), in.PointerHeld(), in.PointerWentUp(), in.TouchCount()};
}

void ExpectFlags(const Input& in, Flags want) {
    Flags got = Read(in);
    EXPECT_EQ(got.down, want.down) << "went down";
    EXPECT_EQ(got.held, want.held) << "held";
    EXPECT_EQ(got.up, want.up) << "went up";
    EXPECT_EQ(got.touches, want.touches) << "touch count";
}

TEST(Input, EdgesLastOneFrameAndAQuickTapReportsBoth) {
    Engine engine;
    Input& in = engine.GetInput();
    in.OnPointerDown({10, 20});
    engine.Frame(1.0f / 60);
    ExpectFlags(in, {true, true, false, 1});
    engine.Frame(1.0f / 60);
    ExpectFlags(in, {false, true, false, 1});
    in.OnPointerMove({30, 40});
    // The release point differs from the last move, so the position check below shows that a
    // release moves the pointer too.
    in.OnPointerUp({31, 41});
    engine.Frame(1.0f / 60);
    ExpectFlags(in, {false, false, true, 0});
    EXPECT_EQ(in.PointerPosition(), (Vec2{31, 41}));
    engine.Frame(1.0f / 60);
    ExpectFlags(in, {false, false, false, 0});

    // Press and release between the same two frames: both edges, not held.
    in.OnPointerDown({5, 5});
    in.OnPointerUp({6, 6});
    engine.Frame(1.0f / 60);
    ExpectFlags(in, {true, false, true, 0});
    engine.Frame(1.0f / 60);
    ExpectFlags(in, {false, false, false, 0});
}

TEST(Input, EventsBeforeTheFrameAreWhatTheFrameSees) {
    // The engine publishes input at frame start: a press fed before Frame must not be wiped by it.
    Engine engine;
    // The flag latches because the down edge lasts a single frame and the test looks only after
    // the frame has ended.
    struct Probe : Component {
        bool sawDown = false;
        void OnUpdate() override { sawDown = sawDown || GetEngine().GetInput().PointerWentDown(); }
    };
    Probe& probe = engine.GetScene().CreateObject("probe").AddComponent<Probe>();
    engine.Frame(1.0f / 60);
    engine.GetInput().OnPointerDown({1, 1});
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(probe.sawDown);
}

TEST(Input, FirstFingerIsThePointerAndOthersOnlyCount) {
    Input in;
    in.OnTouchStart(7, {100, 100});
    in.OnTouchStart(8, {300, 300});
    in.BeginFrame();
    ExpectFlags(in, {true, true, false, 2});
    EXPECT_EQ(in.PointerPosition(), (Vec2{100, 100}));

    in.OnTouchMove(8, {310, 310}); // the second finger does not drag the pointer
    in.OnTouchMove(7, {120, 130});
    in.BeginFrame();
    EXPECT_EQ(in.PointerPosition(), (Vec2{120, 130}));

    in.OnTouchEnd(8, {310, 310});
    in.BeginFrame();
    ExpectFlags(in, {false, true, false, 1});

    in.OnTouchEnd(7, {125, 135});
    in.BeginFrame();
    ExpectFlags(in, {false, false, true, 0});
    EXPECT_EQ(in.PointerPosition(), (Vec2{125, 135}));

    // A finger that stays after the primary lifts does not become the pointer.
    in.OnTouchStart(1, {0, 0});
    // Finger 2 is still down after finger 1 lifts, so the count stays 1 although the pointer
    // reports a release and no hold.
    in.OnTouchStart(2, {50, 50});
    in.OnTouchEnd(1, {0, 0});
    in.BeginFrame();
    ExpectFlags(in, {true, false, true, 1});
    in.OnTouchMove(2, {60, 60});
    in.BeginFrame();
    ExpectFlags(in, {false, false, false, 1});
    EXPECT_EQ(in.PointerPosition(), (Vec2{0, 0}));
}

TEST(Input, UnknownAndRepeatedTouchEndsAreIgnored) {
    Input in;
    // An end without a start must neither lower the count nor raise an up edge, so the frame below
    // shows only finger 3's press.
    in.OnTouchEnd(42, {1, 1});
    in.OnTouchStart(3, {1, 1});
    in.OnTouchStart(3, {2, 2}); // the same finger twice
    in.BeginFrame();
    ExpectFlags(in, {true, true, false, 1});
    in.OnTouchEnd(3, {1, 1});
    in.OnTouchEnd(3, {1, 1});
    in.BeginFrame();
    ExpectFlags(in, {false, false, true, 0});
}

TEST(Input, KeysReportEdgesAndHolds) {
    Input in;
    in.OnKeyDown(Key::Space);
    in.OnKeyDown(Key::Space); // auto-repeat
    in.OnKeyDown(Key::Escape);
    in.OnKeyUp(Key::Escape);
    in.BeginFrame();
    EXPECT_TRUE(in.KeyWentDown(Key::Space));
    EXPECT_TRUE(in.KeyHeld(Key::Space));
    EXPECT_TRUE(in.KeyWentDown(Key::Escape)) << "a press inside one frame is still seen";
    EXPECT_FALSE(in.KeyHeld(Key::Escape));
    in.OnKeyDown(Key::Space);
    in.BeginFrame();
    EXPECT_FALSE(in.KeyWentDown(Key::Space)) << "repeat while held is not a new press";
    EXPECT_TRUE(in.KeyHeld(Key::Space));
    // No key-up event arrives for Space here; ReleaseAll alone must end the hold by the next
    // frame.
    in.ReleaseAll();
    in.BeginFrame();
    EXPECT_FALSE(in.KeyHeld(Key::Space));
}

TEST(Input, KeyNamesRoundTrip) {
    // The cast relies on the Key values running from 0 to kKeyCount - 1 without gaps.
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        Key k = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(k)), k);
    }
    EXPECT_FALSE(KeyFromName("Space").has_value()) << "names are lower case";
    EXPECT_FALSE(KeyFromName("").has_value());
}

} // namespace
} // namespace orbisk
