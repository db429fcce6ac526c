/*
 * Checks the tween pool by running an engine in fixed time steps and reading the animated values
 * back. Each test builds a Rig, whose piece carries a label, a tinted material and a probe, starts
 * tweens on them through engine.GetTweens() and advances time with engine frames. A start call
 * writes nothing: its TweenHandle can still set ease, delay and completion before the next frame,
 * when the tween first runs. The later tests cover lifetimes: killed tweens, reused slots,
 * destroyed targets and callbacks that start or kill tweens during the update. A last test covers
 * the Material property table that colour tweens write to.
 */
#include "platform/engine/Engine.h"
#include "platform/render/AlphaTarget.h"
#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace orbisk {
namespace {

using Four = std::array<float, 4>;

// Vectors, quaternions and colours all become four floats, so one table can hold the expected
// values of every tween kind. The unused fourth element of a vector is 0 on both sides of a
// comparison.
Four Of(Vec3 v) { return {v.x, v.y, v.z, 0}; }
// Compared element by element, so a quaternion with all signs flipped would fail although it is
// the same rotation.
Four Of(Quat q) { return {q.x, q.y, q.z, q.w}; }
Four Of(Color c) { return {c.r, c.g, c.b, c.a}; }

// A text label as the game will have them: it stores its own colour.
class Label : public ColorTarget {
public:
    // All four channels differ from the tween targets used below, so a channel that was left alone
    // or mixed up shows in the result.
    Color color{0.2f, 0.4f, 0.6f, 1.0f};
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
};

// Something drawn with a material, which it owns.
class Tinted : public Component {
public:
    // Starts from the same colour as Label, so the material cases expect the same halfway values
    // as the component cases.
    Tinted() { material.SetColor("_BaseColor", {0.2f, 0.4f, 0.6f, 1.0f}); }
    Material material;
};

// Counts completions and notes what its object looked like at the time.
class Probe : public Component {
public:
    int calls = 0;
    Vec3 scaleAtCall;
    // Takes down the scale during the callback, which lets a test tell whether the end value was
    // written before the completion ran.
    void Done() {
        ++calls;
        scaleAtCall = GetTransform().LocalScale();
    }
};

// A piece under a parent that is moved away from the origin, so world and
// local values differ, carrying a label and a tinted material.
struct Rig {
    Rig() {
        // The parent is neither rotated nor scaled, so the piece at local (1, 2, 3) stands at
        // world (11, 2, 3).
        parent.GetTransform().SetLocalPosition({10, 0, 0});
        piece.GetTransform().SetLocalPosition({1, 2, 3});
    }
    // With the default step of 0.1 s, a 0.2 s tween is halfway after one frame and done after two.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    Transform& T() { return piece.GetTransform(); }

    // Must stay the first member: the references below are bound in order of declaration and all
    // reach into the engine.
    Engine engine;
    Tweens& tweens = engine.GetTweens();
    SceneObject& parent = engine.GetScene().CreateObject("parent");
    SceneObject& piece = engine.GetScene().CreateObject("piece", &parent);
    Label& label = piece.AddComponent<Label>();
    Tinted& tinted = piece.AddComponent<Tinted>();
    Probe& probe = piece.AddComponent<Probe>();
};

// For values on the way, where float rounding is expected; end values are compared exactly
// instead.
void ExpectNear(const Four& actual, const Four& expected, const std::string& what) {
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " [" << i << "]";
}

TEST(Tweens, EveryKindIsHalfwayAtHalfTimeAndLandsExactlyOnItsEnd) {
    struct Case {
        const char* name;
        // Plain function pointers, so the lambdas cannot capture anything. They get the rig as an
        // argument because each case runs in a fresh one.
        TweenHandle (*start)(Rig&); // a 0.2 s tween
        Four (*read)(Rig&);
        Four mid; // at 0.1 s with a linear ease
        Four end; // exactly, at 0.2 s
    };
    const Case cases[] = {
        {"Move (world)",
         [](Rig& r) {
             // The target is in world space: x goes from 11 to 21 and passes 16 halfway. A mix-up
             // with local values would start from 1.
             return r.tweens.Move(r.piece, {21, 4, 3}, 0.2f);
         },
         [](Rig& r) { return Of(r.T().Position()); }, Of(Vec3{16, 3, 3}), Of(Vec3{21, 4, 3})},
        {"LocalMove",
         [](Rig& r) {
             // Given the Transform here and the scene object in other tests; both forms have to
             // work.
             return r.tweens.LocalMove(r.T(), {5, 6, 7}, 0.2f);
         },
         [](Rig& r) { return Of(r.T().LocalPosition()); }, Of(Vec3{3, 4, 5}), Of(Vec3{5, 6, 7})},
        {"MoveY leaves x and z", [](Rig& r) { return r.tweens.MoveY(r.piece, 10, 0.2f); },
         [](Rig& r) { return Of(r.T().Position()); }, Of(Vec3{11, 6, 3}), Of(Vec3{11, 10, 3})},
        {"Rotate to degrees",
         [](Rig& r) {
             // Degrees about y, starting from no rotation, so halfway is 45 degrees about the same
             // axis.
             return r.tweens.Rotate(r.piece, {0, 90, 0}, 0.2f);
         },
         [](Rig& r) { return Of(r.T().Rotation()); }, Of(Quat::Euler({0, 45, 0})),
         Of(Quat::Euler({0, 90, 0}))},
        {"Rotate to a quaternion",
         [](Rig& r) {
             return r.tweens.Rotate(r.piece, Quat::AngleAxis(90, {0, 0, 1}), 0.2f);
         },
         [](Rig& r) { return Of(r.T().Rotation()); }, Of(Quat::AngleAxis(45, {0, 0, 1})),
         Of(Quat::AngleAxis(90, {0, 0, 1}))},
        {"LocalRotate",
         [](Rig& r) {
             return r.tweens.LocalRotate(r.piece, Vec3{90, 0, 0}, 0.2f);
         },
         [](Rig& r) { return Of(r.T().LocalRotation()); }, Of(Quat::Euler({45, 0, 0})),
         Of(Quat::Euler({90, 0, 0}))},
        {"Scale",
         [](Rig& r) {
             // Each axis starts at 1 and moves on its own: halfway to (3, 5, 7) is (2, 3, 4).
             return r.tweens.Scale(r.piece, Vec3{3, 5, 7}, 0.2f);
         },
         [](Rig& r) { return Of(r.T().LocalScale()); }, Of(Vec3{2, 3, 4}), Of(Vec3{3, 5, 7})},
        {"Scale uniform", [](Rig& r) { return r.tweens.Scale(r.piece, 0.0f, 0.2f); },
         [](Rig& r) { return Of(r.T().LocalScale()); }, Of(Vec3{0.5f, 0.5f, 0.5f}), Of(Vec3{0, 0, 0})},
        {"Color of a component",
         [](Rig& r) {
             // Alpha moves along with the other channels: from (0.2, 0.4, 0.6, 1) to (1, 0, 0, 0)
             // the halfway colour is (0.6, 0.2, 0.3, 0.5).
             return r.tweens.Color(r.label, {1, 0, 0, 0}, 0.2f);
         },
         [](Rig& r) { return Of(r.label.color); }, Four{0.6f, 0.2f, 0.3f, 0.5f}, Four{1, 0, 0, 0}},
        {"Fade of a component keeps the tint", [](Rig& r) { return r.tweens.Fade(r.label, 0, 0.2f); },
         [](Rig& r) { return Of(r.label.color); }, Four{0.2f, 0.4f, 0.6f, 0.5f}, Four{0.2f, 0.4f, 0.6f, 0}},
        {"Color of a material",
         [](Rig& r) {
             // Takes the component as well as its material. The component is the target, so
             // destroying it or calling KillAll on its object ends this tween.
             return r.tweens.Color(r.tinted, r.tinted.material, "_BaseColor", {1, 0, 0, 0}, 0.2f);
         },
         [](Rig& r) { return Of(r.tinted.material.GetColor("_BaseColor")); }, Four{0.6f, 0.2f, 0.3f, 0.5f},
         Four{1, 0, 0, 0}},
        {"Fade of a material keeps the tint",
         [](Rig& r) { return r.tweens.Fade(r.tinted, r.tinted.material, "_BaseColor", 0, 0.2f); },
         [](Rig& r) { return Of(r.tinted.material.GetColor("_BaseColor")); }, Four{0.2f, 0.4f, 0.6f, 0.5f},
         Four{0.2f, 0.4f, 0.6f, 0}},
    };
    for (const Case& c : cases) {
        Rig rig;
        // The default ease is not linear, and the halfway values in the table are plain averages,
        // so the ease is set before the first frame.
        c.start(rig).SetEase(Ease::Linear);
        rig.Frames(1);
        ExpectNear(c.read(rig), c.mid, std::string(c.name) + " at half time");
        EXPECT_EQ(rig.tweens.ActiveCount(), 1u) << c.name;
        rig.Frames(1);
        // An exact comparison: the last step has to write the end value itself, not an
        // interpolation that may be off by a rounding error. The tween leaves the active count in
        // that same frame.
        EXPECT_EQ(c.read(rig), c.end) << c.name << " must land exactly";
        EXPECT_EQ(rig.tweens.ActiveCount(), 0u) << c.name;
    }
}

TEST(Tweens, DefaultEaseIsOutQuad) {
    Rig rig;
    rig.tweens.Scale(rig.piece, 3.0f, 0.2f);
    rig.Frames(1);
    // From 1 to 3 that is 1 + 0.75 * 2 = 2.5, while a linear ease would give 2.
    EXPECT_NEAR(rig.T().LocalScale().x, 2.5f, 1e-5f) << "OutQuad is 0.75 of the way at half time";
}

TEST(Tweens, PunchPeaksAtFullStrengthAndReturnsExactlyToTheStart) {
    // Elasticity decides whether the punch swings through the start to the other side or only
    // returns to it.
    struct Case {
        float elasticity;
        bool swingsBack; // past the start, the other way
    };
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        Rig rig;
        const Quat start = Quat::Euler({0, 30, 0});
        rig.T().SetLocalRotation(start);
        // 10 swings a second over 0.4 s: four swings, the first peak at 1/16 of the tween.
        rig.tweens.PunchRotation(rig.piece, {0, 20, 0}, 0.4f, 10, c.elasticity).SetEase(Ease::Linear);
        // One swing takes 0.1 s, so its first peak comes after a quarter of that, 0.025 s.
        rig.engine.Frame(0.025f);
        EXPECT_NEAR(AngleBetween(rig.T().LocalRotation(), start), 20.0f, 1e-2f)
            << "full punch at the first peak";
        bool wentBack = false;
        // These 15 frames bring the time to 0.4 s. No later peak may exceed the first, and a yaw
        // below the starting 30 degrees means the rotation went past the start.
        for (int i = 0; i < 15; ++i) {
            rig.engine.Frame(0.025f);
            const float yaw = rig.T().LocalEulerAngles().y;
            EXPECT_LE(AngleBetween(rig.T().LocalRotation(), start), 20.0f + 1e-2f);
            wentBack = wentBack || yaw < 30.0f - 1e-3f;
        }
        EXPECT_EQ(wentBack, c.swingsBack) << "elasticity " << c.elasticity;
        // One frame more than 0.4 s needs, so rounding in the summed steps cannot leave the tween
        // just short of its end.
        rig.engine.Frame(0.025f);
        EXPECT_EQ(rig.T().LocalRotation(), start) << "elasticity " << c.elasticity;
        EXPECT_EQ(rig.tweens.ActiveCount(), 0u);
    }
}

TEST(Tweens, LocalJumpHopsAboveTheStraightPathAndLandsOnTarget) {
    struct Case {
        int jumps;
        float aboveAtQuarter, aboveAtHalf; // height over the straight path
    };
    // A hop is a parabola of height 2. With one jump, a quarter of the way gives 4 * 2 * 0.25 *
    // 0.75 = 1.5 and half the way the full 2. With two jumps, a quarter is the top of the first
    // hop and half is the landing between them.
    for (const Case c : {Case{1, 1.5f, 2.0f}, Case{2, 2.0f, 0.0f}}) {
        Rig rig;
        rig.T().SetLocalPosition({0, 0, 0});
        rig.tweens.LocalJump(rig.piece, {4, 1, 0}, 2.0f, c.jumps, 0.4f).SetEase(Ease::Linear);
        rig.Frames(1);
        // The straight path climbs from 0 to 1, so it adds 0.25 here and 0.5 at half time to the
        // height of the hop.
        EXPECT_NEAR(rig.T().LocalPosition().y, 0.25f + c.aboveAtQuarter, 1e-5f) << c.jumps << " jumps";
        rig.Frames(1);
        EXPECT_NEAR(rig.T().LocalPosition().x, 2.0f, 1e-5f);
        EXPECT_NEAR(rig.T().LocalPosition().y, 0.5f + c.aboveAtHalf, 1e-5f) << c.jumps << " jumps";
        rig.Frames(2);
        EXPECT_EQ(rig.T().LocalPosition(), (Vec3{4, 1, 0}));
    }
}

TEST(Tweens, DelayPostponesTheStartAndTheStartIsReadWhenItStarts) {
    Rig rig;
    rig.T().SetLocalPosition({0, 0, 0});
    rig.tweens.LocalMove(rig.piece, {10, 0, 0}, 0.4f).SetEase(Ease::Linear).SetDelay(0.3f);
    rig.Frames(1, 0.2f);
    EXPECT_EQ(rig.T().LocalPosition().x, 0.0f) << "still waiting";
    rig.T().SetLocalPosition({4, 0, 0}); // moved by someone else meanwhile
    // The time is now 0.4 s, a quarter of the run from 4 to 10, which gives 5.5. A start value
    // taken at the call would give 2.5.
    rig.Frames(1, 0.2f);
    // Started at 0.3 s, 0.1 s into its run at 0.4 s: the rest of the frame counts.
    EXPECT_NEAR(rig.T().LocalPosition().x, 4.0f + 6.0f * 0.25f, 1e-5f);
    // At 0.6 s the tween has run 0.3 s of its 0.4 s, so it is still active; the next frame takes
    // it past its end.
    rig.Frames(1, 0.2f);
    EXPECT_EQ(rig.tweens.ActiveCount(), 1u);
    rig.Frames(1, 0.2f);
    EXPECT_EQ(rig.T().LocalPosition().x, 10.0f);
    EXPECT_EQ(rig.tweens.ActiveCount(), 0u);
}

TEST(Tweens, TweenQueuedBehindAnotherStartsWhereTheFirstLeftOff) {
    Rig rig;
    rig.tweens.Scale(rig.piece, 2.0f, 0.2f).SetEase(Ease::Linear);
    // Started while the scale is still 1. If it read its start value now, it would go from 1 to 1
    // and the way back would not show.
    rig.tweens.Scale(rig.piece, 1.0f, 0.2f).SetEase(Ease::Linear).SetDelay(0.2f);
    rig.Frames(1);
    EXPECT_NEAR(rig.T().LocalScale().x, 1.5f, 1e-5f);
    // At 0.2 s the first tween lands and the second has no running time yet, so the scale is
    // exactly 2.
    rig.Frames(1);
    EXPECT_EQ(rig.T().LocalScale().x, 2.0f);
    rig.Frames(1);
    EXPECT_NEAR(rig.T().LocalScale().x, 1.5f, 1e-5f) << "on its way back from 2";
    rig.Frames(1);
    EXPECT_EQ(rig.T().LocalScale(), Vec3::One());
}

TEST(Tweens, LaterStartedTweenWinsOnTheSameProperty) {
    Rig rig;
    SceneObject& other = rig.engine.GetScene().CreateObject("other");
    // Exists only to occupy the first slot of the pool, so that killing it leaves a gap in front
    // of the next tween.
    TweenHandle first = rig.tweens.Scale(other, 9.0f, 1.0f);
    rig.tweens.Scale(rig.piece, 5.0f, 0.2f).SetEase(Ease::Linear);
    first.Kill();
    // Reuses the first slot, before the older tween in the pool; it still writes last.
    rig.tweens.Scale(rig.piece, 2.0f, 0.2f).SetEase(Ease::Linear);
    // The update has to follow the order of starting and not of slots. In slot order the newer
    // tween would go from 1 to 1.5 first, and the older would then move from 1.5 towards 5, giving
    // 3.25.
    rig.Frames(1);
    // The older one runs first (1 -> 3 at half time); the newer starts from there (3 -> 2 at half time).
    // Run the other way round it would read 3.25.
    EXPECT_NEAR(rig.T().LocalScale().x, 2.5f, 1e-5f);
    EXPECT_EQ(rig.tweens.ActiveCount(), 2u) << "both run; neither is killed";
    // Both end in this frame. The older writes 5 and the newer writes 2 after it.
    rig.Frames(1);
    EXPECT_EQ(rig.T().LocalScale().x, 2.0f);
}

TEST(Tweens, CompletionRunsOnceAfterTheEndValueInEveryForm) {
    struct Case {
        const char* name;
        // The handle is passed by value; a copy refers to the same tween, so attaching through it
        // takes effect.
        void (*attach)(TweenHandle, Probe&);
    };
    const Case cases[] = {
        {"member function", [](TweenHandle h, Probe& p) { h.OnComplete(Callback::Of<&Probe::Done>(p)); }},
        {"function and context",
         [](TweenHandle h, Probe& p) { h.OnComplete([](void* c) { static_cast<Probe*>(c)->Done(); }, &p); }},
        {"function object", [](TweenHandle h, Probe& p) { h.OnComplete([&p] { p.Done(); }); }},
    };
    for (const Case& c : cases) {
        Rig rig;
        TweenHandle h = rig.tweens.Scale(rig.piece, 2.0f, 0.2f);
        c.attach(h, rig.probe);
        rig.Frames(1);
        EXPECT_EQ(rig.probe.calls, 0) << c.name;
        // One frame finishes the tween, and the two after it would show a completion that runs
        // again.
        rig.Frames(3);
        EXPECT_EQ(rig.probe.calls, 1) << c.name;
        // The exact end scale, seen from inside the callback, proves that the value is written
        // first.
        EXPECT_EQ(rig.probe.scaleAtCall, (Vec3{2, 2, 2})) << c.name;
        EXPECT_FALSE(h.IsActive()) << c.name;
    }
}

// "Bump": scale up over a third of the time, then back to one over the whole time.
class Bumper : public Component {
public:
    // Starts a chain: the completion of this tween calls Back, and the completion of that one
    // calls Done.
    void Bump() {
        GetEngine()
            .GetTweens()
            .Scale(Owner(), 2.0f, 0.1f)
            .SetEase(Ease::Linear)
            .OnComplete(Callback::Of<&Bumper::Back>(*this));
    }
    // Runs as a completion, and so starts a new tween while the tween update is still in progress.
    void Back() {
        GetEngine()
            .GetTweens()
            .Scale(Owner(), 1.0f, 0.3f)
            .SetEase(Ease::Linear)
            .OnComplete(Callback::Of<&Bumper::Done>(*this));
    }
    void Done() { ++done; }
    int done = 0;
};

TEST(Tweens, ChainStartedFromACompletionBeginsOnTheNextUpdate) {
    Rig rig;
    auto& bumper = rig.piece.AddComponent<Bumper>();
    bumper.Bump();
    // The upward tween ends in this frame and Back starts the next one, which must wait although
    // the same update is still running.
    rig.Frames(1);
    EXPECT_EQ(rig.T().LocalScale().x, 2.0f) << "the way back must not move in the frame it was started";
    EXPECT_EQ(rig.tweens.ActiveCount(), 1u);
    // One of three 0.1 s steps from 2 back to 1, so a third of the way is covered.
    rig.Frames(1);
    EXPECT_NEAR(rig.T().LocalScale().x, 2.0f - 1.0f / 3.0f, 1e-5f);
    rig.Frames(2);
    EXPECT_EQ(rig.T().LocalScale(), Vec3::One());
    EXPECT_EQ(bumper.done, 1);
    EXPECT_EQ(rig.tweens.ActiveCount(), 0u);
}

TEST(Tweens, KillWithAndWithoutCompleting) {
    struct Case {
        bool complete;
        float scaleAfter;
        int calls;
    };
    // A plain kill freezes the scale at its halfway value of 1.5 and drops the completion. A
    // completing kill writes the end value and runs the callback at once.
    for (const Case c : {Case{false, 1.5f, 0}, Case{true, 2.0f, 1}}) {
        Rig rig;
        TweenHandle h = rig.tweens.Scale(rig.piece, 2.0f, 0.2f)
                            .SetEase(Ease::Linear)
                            .OnComplete(Callback::Of<&Probe::Done>(rig.probe));
        rig.Frames(1);
        h.Kill(c.complete);
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(rig.tweens.ActiveCount(), 0u);
        // Asks to complete on purpose: if the ended tween could still be reached, this would
        // change the scale or raise the call count.
        h.Kill(true); // a second kill is harmless
        rig.Frames(3);
        EXPECT_NEAR(rig.T().LocalScale().x, c.scaleAfter, 1e-5f) << "complete=" << c.complete;
        EXPECT_EQ(rig.probe.calls, c.calls) << "complete=" << c.complete;
    }
}

TEST(Tweens, CompletingAPunchThatHasNotStartedEndsOnTheCurrentRotation) {
    Rig rig;
    const Quat start = Quat::Euler({10, 20, 30});
    rig.T().SetLocalRotation(start);
    TweenHandle h = rig.tweens.PunchRotation(rig.piece, {5, 5, 5}, 0.3f).SetDelay(1.0f);
    rig.Frames(1);
    // The punch is still in its delay and has not read a starting rotation, so completing it has
    // to read the rotation now. Ending on an unread start value would turn the piece away from
    // where it is.
    h.Kill(true);
    EXPECT_EQ(rig.T().LocalRotation(), start);
}

TEST(Tweens, StaleHandleDoesNotTouchTheTweenThatReusedItsSlot) {
    Rig rig;
    TweenHandle old = rig.tweens.Scale(rig.piece, 2.0f, 0.2f);
    old.Kill();
    // Takes over the slot that the killed tween left, so the old handle now points at a slot in
    // use by another tween and has to notice it.
    TweenHandle fresh = rig.tweens.Scale(rig.piece, 3.0f, 0.2f);
    old.Kill();
    // Calls through a stale handle still chain but must do nothing. If they reached the new tween,
    // the 5 s delay would keep the scale at 1 below and the probe would be called.
    old.SetDelay(5.0f).SetEase(Ease::InBack).OnComplete(Callback::Of<&Probe::Done>(rig.probe));
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    rig.Frames(2);
    EXPECT_EQ(rig.T().LocalScale().x, 3.0f);
    EXPECT_EQ(rig.probe.calls, 0);
    TweenHandle{}.Kill(); // an empty handle is harmless too
}

TEST(Tweens, KillAllEndsTheTweensOfAnObjectAndOfItsComponents) {
    Rig rig;
    SceneObject& other = rig.engine.GetScene().CreateObject("other");
    rig.tweens.Scale(rig.piece, 2.0f, 0.2f);
    rig.tweens.Fade(rig.label, 0.0f, 0.2f);
    rig.tweens.Color(rig.tinted, rig.tinted.material, "_BaseColor", Color::Black(), 0.2f);
    rig.tweens.Scale(other, 2.0f, 0.2f);
    // The count covers the object's scale, the label's fade and the material's colour. The tween
    // on the other object must survive.
    EXPECT_EQ(rig.tweens.KillAll(rig.piece), 3);
    EXPECT_EQ(rig.tweens.ActiveCount(), 1u);
    rig.Frames(2);
    // Without the completing flag the killed tweens write nothing; they never had a frame, so the
    // starting values remain.
    EXPECT_EQ(rig.T().LocalScale(), Vec3::One());
    EXPECT_EQ(rig.label.color.a, 1.0f);
    EXPECT_EQ(other.GetTransform().LocalScale(), (Vec3{2, 2, 2}));

    rig.tweens.Fade(rig.label, 0.0f, 0.2f);
    rig.tweens.Scale(rig.piece, 2.0f, 0.2f);
    // Passing a component narrows the kill to tweens started on it. The flag makes the fade write
    // its end alpha at once, while the scale tween of the same object goes on.
    EXPECT_EQ(rig.tweens.KillAll(rig.label, true), 1) << "a component's own tweens only";
    EXPECT_EQ(rig.label.color.a, 0.0f);
    EXPECT_EQ(rig.tweens.ActiveCount(), 1u);
}

// Kills another tween from a completion, inside the tween update.
class Killer : public Component {
public:
    TweenHandle victim;
    void Done() { victim.Kill(); }
};

TEST(Tweens, CompletionMayKillATweenNotYetUpdatedThisFrame) {
    Rig rig;
    auto& killer = rig.piece.AddComponent<Killer>();
    // A zero duration makes this tween complete in the very first update, before the later started
    // move gets its turn.
    rig.tweens.Scale(rig.piece, 2.0f, 0.0f).OnComplete(Callback::Of<&Killer::Done>(killer));
    // Can be set after the completion was attached, because no completion runs before the next
    // frame.
    killer.victim = rig.tweens.LocalMove(rig.piece, {100, 0, 0}, 0.2f);
    rig.Frames(1);
    EXPECT_EQ(rig.T().LocalPosition(), (Vec3{1, 2, 3})) << "killed before its turn: no write";
    EXPECT_EQ(rig.tweens.ActiveCount(), 0u);
    rig.Frames(2);
    EXPECT_EQ(rig.T().LocalPosition(), (Vec3{1, 2, 3}));
}

TEST(Tweens, DestroyingTheTargetEndsItsTweensQuietly) {
    Rig rig;
    // The probe sits outside the destroyed branch, so it can still be read afterwards and would
    // count a completion that ran by mistake.
    SceneObject& watcher = rig.engine.GetScene().CreateObject("watcher");
    auto& probe = watcher.AddComponent<Probe>();
    rig.tweens.Scale(rig.piece, 2.0f, 0.2f).OnComplete(Callback::Of<&Probe::Done>(probe));
    rig.tweens.Fade(rig.label, 0.0f, 0.2f).OnComplete(Callback::Of<&Probe::Done>(probe));
    rig.tweens.Fade(rig.tinted, rig.tinted.material, "_BaseColor", 0.0f, 0.2f)
        .OnComplete(Callback::Of<&Probe::Done>(probe));
    // Halfway through, so all three tweens have started and are running when their target goes.
    rig.Frames(1);
    // The rig's references to the parent, the piece and its components are dead from here on and
    // must not be used.
    rig.engine.GetScene().Destroy(rig.parent); // takes the piece and its components with it
    EXPECT_EQ(rig.tweens.ActiveCount(), 0u) << "a dead target's tweens no longer count";
    rig.Frames(4); // memory reclaimed after the first: the tweens must not touch it
    EXPECT_EQ(probe.calls, 0);
}

TEST(Tweens, DestroyingAComponentEndsOnlyItsOwnTweens) {
    Rig rig;
    rig.tweens.Fade(rig.label, 0.0f, 0.2f).OnComplete(Callback::Of<&Probe::Done>(rig.probe));
    rig.tweens.Scale(rig.piece, 2.0f, 0.2f);
    // The object lives on, so only the fade goes. The probe is on the same object and would still
    // answer if the fade's completion ran.
    rig.engine.GetScene().Destroy(rig.label);
    EXPECT_EQ(rig.tweens.ActiveCount(), 1u);
    rig.Frames(2);
    EXPECT_EQ(rig.T().LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(rig.probe.calls, 0);
}

TEST(Tweens, CompletionWhoseTargetIsGoneDoesNotRun) {
    Rig rig;
    SceneObject& watcher = rig.engine.GetScene().CreateObject("watcher");
    auto& probe = watcher.AddComponent<Probe>();
    // The callback is bound to a component on another object, so its lifetime is separate from
    // that of the tween's target.
    rig.tweens.Scale(rig.piece, 2.0f, 0.2f).OnComplete(Callback::Of<&Probe::Done>(probe));
    // The probe cannot be read after this, so the test looks at the scale to see that the tween
    // finished without its callback.
    rig.engine.GetScene().Destroy(watcher);
    rig.Frames(3);
    EXPECT_EQ(rig.T().LocalScale(), (Vec3{2, 2, 2})) << "the tween itself still runs";
}

TEST(Tweens, ZeroDurationLandsAtTheNextUpdate) {
    Rig rig;
    rig.tweens.Scale(rig.piece, 3.0f, 0.0f).OnComplete(Callback::Of<&Probe::Done>(rig.probe));
    // Even with no duration the write waits for the update, which leaves time to attach the
    // completion after the start call.
    EXPECT_EQ(rig.T().LocalScale(), Vec3::One()) << "nothing is written at the start call";
    EXPECT_EQ(rig.tweens.ActiveCount(), 1u);
    rig.Frames(1);
    EXPECT_EQ(rig.T().LocalScale(), (Vec3{3, 3, 3}));
    EXPECT_EQ(rig.probe.calls, 1);

    // A delay still counts with a zero duration: at 0.1 s the tween waits, and at 0.2 s the delay
    // of 0.15 s is over and it lands in one step.
    rig.tweens.Scale(rig.piece, 1.0f, 0.0f).SetDelay(0.15f);
    rig.Frames(1);
    EXPECT_EQ(rig.T().LocalScale().x, 3.0f);
    rig.Frames(1);
    EXPECT_EQ(rig.T().LocalScale().x, 1.0f);
}

TEST(Tweens, PoolSlotsAreReused) {
    // A game runs for hours: starting and finishing tweens must not grow anything.
    Rig rig;
    for (int round = 0; round < 100; ++round) {
        // All ten last one frame. A tween left over from any round fails the check below at once,
        // before leftovers could pile up over the 1000 starts.
        for (int i = 0; i < 10; ++i) rig.tweens.Scale(rig.piece, 1.0f + static_cast<float>(i), 0.1f);
        rig.Frames(1);
        ASSERT_EQ(rig.tweens.ActiveCount(), 0u);
    }
}

TEST(Material, PropertiesAreAddedOnFirstSetAndKeptInAFixedTable) {
    Material m;
    EXPECT_FALSE(m.HasProperty("_BaseColor"));
    EXPECT_EQ(m.GetColor("_BaseColor"), Color::White()) << "an unset tint draws untinted";
    EXPECT_TRUE(m.SetColor("_BaseColor", {0.5f, 0.25f, 0, 1}));
    // The second set of the same name overwrites the value and takes no new place in the table.
    EXPECT_TRUE(m.SetColor("_BaseColor", {0.5f, 0.25f, 0, 0.5f}));
    EXPECT_EQ(m.GetColor("_BaseColor"), (Color{0.5f, 0.25f, 0, 0.5f}));
    EXPECT_TRUE(m.SetVector("_Wind", {1, 2, 3, 4}));
    EXPECT_EQ(m.GetVector("_Wind"), (Material::Vector{1, 2, 3, 4}));
    // An unset vector reads as the default value, unlike a colour, which reads as white. Reading
    // must not add the name, as the count of 2 below confirms.
    EXPECT_EQ(m.GetVector("_Other"), Material::Vector{});
    EXPECT_EQ(m.PropertyCount(), 2u);

    // One character over the limit is refused as a whole rather than cut short, which could make
    // two long names share one entry.
    EXPECT_FALSE(m.SetColor(std::string(Material::kMaxNameLength + 1, 'x'), Color::Black())) << "too long";
    EXPECT_FALSE(m.SetColor("", Color::Black()));
    // Fills the table exactly. The refused names above must not have used up a place, or the last
    // of these would fail.
    for (std::size_t i = m.PropertyCount(); i < Material::kMaxProperties; ++i)
        EXPECT_TRUE(m.SetColor("_P" + std::to_string(i), Color::Black()));
    // A full table reports failure and does not grow or push out an older property.
    EXPECT_FALSE(m.SetColor("_OneTooMany", Color::Black()));
    EXPECT_TRUE(m.SetColor("_BaseColor", Color::Black())) << "existing names still update when full";
}

} // namespace
} // namespace orbisk
