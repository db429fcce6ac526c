/*
 * Checks three gameplay components by running a real engine in fixed steps: a mover dragged by
 * pointer, an obstacle that shuttles between two points, and an unlocker that works a lock on
 * another object. Each test builds its own engine and scene, wires the component's fields by hand,
 * then advances frames and reads back transforms, phase names or logged calls. The fields are set
 * before the first frame runs. Time passes only through those frames, so loop lengths decide which
 * phase a test ends in.
 */
#include "kit/IUnlocker.h"
#include "kit/ObstacleMover.h"
#include "kit/SideMover.h"
#include "kit/Unlocker.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orbisk::testing {
namespace {

using Tavel::Genericsystems::IUnlocker;
using Tavel::Genericsystems::Unlocker;
using Tavel::Genericsystems::Control::SideMover;

constexpr float kStep = 1.0f / 60.0f;

// A side mover on a screen 1000 pixels wide, its model at x = 0.
struct SideRun {
    // The closing frame runs with no pointer down, so the components have been through a frame
    // before the first press arrives.
    SideRun() {
        engine.GetScreen().SetSize(1000, 2000);
        SceneObject& root = engine.GetScene().CreateObject("Road");
        SceneObject& model = engine.GetScene().CreateObject("Model", &root);
        mover = &root.AddComponent<SideMover>();
        mover->model = model;
        engine.Frame(kStep);
    }
    // Press, move and release each get a frame of their own, so the mover meets them one at a
    // time. The result is the model's local x after the release; nothing resets it, so a second
    // drag starts from there.
    float Drag(float fromX, float toX) {
        engine.GetInput().OnPointerDown({fromX, 500});
        engine.Frame(kStep);
        engine.GetInput().OnPointerMove({toX, 500});
        engine.Frame(kStep);
        engine.GetInput().OnPointerUp({toX, 500});
        engine.Frame(kStep);
        return mover->model->LocalPosition().x;
    }
    // Owns the scene that `mover` points into, so the pointer is good only as long as this run
    // lives.
    Engine engine;
    SideMover* mover = nullptr;
};

TEST(SideMover, DragsMoveTheModelWithinTheRoad) {
    struct Case {
        float speed, from, to, x;
    };
    // Expected x is (to - from) / 1000 * 6 * speed, held to -3..3. The last row shows that speed
    // applies before the limit: 6 * 0.25 = 1.5, whereas limiting first would give 3 * 0.25 = 0.75.
    const Case cases[] = {
        {1, 500, 750, 1.5f},                      // a quarter of the screen: half the road
        {1, 500, 250, -1.5f}, {1, 0, 1000, 3.0f}, // the whole width would be 6: held at the edge
        {1, 1000, 0, -3.0f},  {0.25f, 0, 1000, 1.5f},
    };
    for (const Case& c : cases) {
        // A fresh run for each case, so no drag starts where the previous one left the model.
        SideRun run;
        run.mover->speed = c.speed;
        EXPECT_NEAR(run.Drag(c.from, c.to), c.x, 1e-4f) << c.from << " -> " << c.to << " at " << c.speed;
    }
}

TEST(SideMover, IgnoresDragsWhileDisabled) {
    SideRun run;
    run.mover->DisableMovement();
    EXPECT_EQ(run.Drag(500, 900), 0.0f);
    run.mover->EnableMovement();
    // Exactly 1.5 also shows that the ignored 400 pixels, worth 2.4, were not saved up: added in,
    // they would push the model to the edge at 3.
    EXPECT_NEAR(run.Drag(500, 750), 1.5f, 1e-4f);
}

TEST(ObstacleMover, AtOnePlaceItShakesOnlyInRotation) {
    Engine engine;
    Scene& scene = engine.GetScene();
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    a.GetTransform().SetPosition({1, 0, 2});
    b.GetTransform().SetPosition({1, 0, 2});
    b.GetTransform().SetRotation(Quat::Euler({0, 90, 0}));
    SceneObject& obstacle = scene.CreateObject("Obstacle");
    obstacle.GetTransform().SetPosition({1, 0, 2});
    auto& mover = scene.CreateObject("Mover").AddComponent<ObstacleMover>();
    mover.MovingObstacle = obstacle;
    mover.PointA = a;
    mover.PointB = b;
    // With no delay the stay at A starts at once, so the 2.9 s loop ends just inside that 3 s
    // stay.
    mover.STARTDELAY = 0;
    mover.ShakeRot_Amount = 0.5f; // a shake big enough to see
    float turned = 0;
    for (float t = 0; t < 2.9f; t += kStep) {
        engine.Frame(kStep);
        const Vec3 at = obstacle.GetTransform().Position();
        EXPECT_NEAR(Length(at - Vec3{1, 0, 2}), 0.0f, 1e-5f);
        // Keeps the largest turn of the run, since the last frame alone could catch the shake near
        // zero.
        turned = std::max(turned, std::fabs(obstacle.GetTransform().EulerAngles().y));
    }
    EXPECT_GT(turned, 5.0f) << "the end of the stay at A shakes the rotation toward B";
    EXPECT_STREQ(mover.Phase(), "stayA");
}

TEST(ObstacleMover, CyclesBetweenItsPoints) {
    Engine engine;
    Scene& scene = engine.GetScene();
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    b.GetTransform().SetPosition({4, 0, 0});
    SceneObject& obstacle = scene.CreateObject("Obstacle");
    auto& mover = scene.CreateObject("Mover").AddComponent<ObstacleMover>();
    mover.MovingObstacle = obstacle;
    mover.PointA = a;
    mover.PointB = b;
    std::vector<std::string> phases;
    // 1 + 2 * (3 + 1 + 3 + 1) = 17 s, so stopping at 16.9 ends in the second "toA", before a third
    // "stayA" could be logged.
    for (float t = 0; t < 16.9f; t += kStep) {
        engine.Frame(kStep);
        // Logs a phase only when it changes. The empty check must come first, because back() on an
        // empty vector is undefined.
        if (phases.empty() || phases.back() != mover.Phase()) phases.emplace_back(mover.Phase());
        if (std::string(mover.Phase()) == "stayB") {
            EXPECT_NEAR(obstacle.GetTransform().Position().x, 4.0f, 0.11f) << "at B, give or take the shake";
        }
    }
    // A 1 s start, then two cycles of 3 s stays and 1 s moves.
    EXPECT_EQ(phases, (std::vector<std::string>{"waiting", "stayA", "toB", "stayB", "toA", "stayA", "toB",
                                                "stayB", "toA"}));
}

TEST(ObstacleMover, AnObstacleStandingAbovePointAStaysOnTheGroundThroughItsCycle) {
    // The kit level stands the obstacle on the ground above point A (its box is 0.8 tall); the
    // shake of its first stay dropped it to A's own height, 0.4 into the ground.
    Engine engine;
    Scene& scene = engine.GetScene();
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    b.GetTransform().SetPosition({4, 0, 0});
    SceneObject& obstacle = scene.CreateObject("Obstacle");
    obstacle.GetTransform().SetPosition({0, 0.4f, 0});
    auto& mover = scene.CreateObject("Mover").AddComponent<ObstacleMover>();
    mover.MovingObstacle = obstacle;
    mover.PointA = a;
    mover.PointB = b;
    // Both start on the wrong side of 0.4, so the first frame replaces them; ending equal at 0.4
    // means no sampled frame left that height.
    float lowest = 1, highest = 0;
    // The 1 s start plus one 8 s cycle, so both stays and both moves are sampled.
    for (float t = 0; t < 9; t += kStep) {
        engine.Frame(kStep);
        lowest = std::min(lowest, obstacle.GetTransform().Position().y);
        highest = std::max(highest, obstacle.GetTransform().Position().y);
        if (std::string(mover.Phase()) == "stayB") {
            EXPECT_NEAR(obstacle.GetTransform().Position().x, 4.0f, 0.11f) << "at B, give or take the shake";
        }
    }
    EXPECT_FLOAT_EQ(lowest, 0.4f);
    EXPECT_FLOAT_EQ(highest, 0.4f);
}

// An IUnlocker that logs what is called on it.
struct LoggingLock : Component, IUnlocker {
    std::vector<std::string> calls;
    int stepsToOpen = 2;
    // Not logged, as the text query is not, so `calls` holds only the notifications and not how
    // often the state was asked for.
    bool UnlockStateControl() override { return stepsToOpen <= 0; }
    std::string GetUnlockerText() override { return "locked"; }
    void OnUnlockingStart() override { calls.emplace_back("start"); }
    void OnUnlockingEnd() override { calls.emplace_back("end"); }
    void UnlockUpdate() override {
        calls.emplace_back("update");
        // Counts down from 2, so the lock reads as open right after its second update.
        --stepsToOpen;
    }
    void OnUnlock() override { calls.emplace_back("unlock"); }
};

TEST(Unlocker, DrivesItsObjectOpenAndThenLeavesItAlone) {
    Engine engine;
    Scene& scene = engine.GetScene();
    SceneObject& chest = scene.CreateObject("Chest");
    auto& lock = chest.AddComponent<LoggingLock>();
    SceneObject& treasure = scene.CreateObject("Treasure");
    SceneObject& control = scene.CreateObject("Control");
    {
        BuildScope batch(scene);
        auto& unlocker = control.AddComponent<Unlocker>();
        unlocker.unlockControllerObject = &chest;
        unlocker.hidingObject = &treasure;
        unlocker.autoInit = true;
    }
    engine.Frame(kStep);
    // Fetched again because the reference above ended with its block.
    auto& unlocker = *control.GetComponent<Unlocker>();
    EXPECT_FALSE(treasure.ActiveSelf()) << "hidden while locked";
    EXPECT_TRUE(control.ActiveSelf());

    unlocker.StartUnlock();
    unlocker.UnlockUpdate();
    unlocker.UnlockUpdate();
    // The second update brings the count to 0 and "unlock" follows within the same call. No "end"
    // is logged on this path.
    EXPECT_EQ(lock.calls, (std::vector<std::string>{"start", "update", "update", "unlock"}));
    EXPECT_TRUE(treasure.ActiveSelf());
    EXPECT_FALSE(control.ActiveSelf());

    // The count is still 0, so the lock stays open for the calls below and only new entries are
    // compared.
    lock.calls.clear();
    unlocker.StartUnlock();
    unlocker.UnlockUpdate();
    EXPECT_TRUE(lock.calls.empty()) << "an open object is not touched";
    unlocker.StopUnlock();
    EXPECT_EQ(lock.calls, std::vector<std::string>{"end"}) << "stopping does not look at the state";
}

} // namespace
} // namespace orbisk::testing
