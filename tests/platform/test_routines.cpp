#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// GCC 12 without optimisation takes a routine defined inside its class, whose frame comes from
// the component's form of the promise's operator new, for a mismatch with the promise's one
// operator delete; the pair is right (see platform/time/Routine.h).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace orbisk {
namespace {

// Runs test routines and records when each step happens (frame number).
class Runner : public Component {
public:
    std::vector<std::string> log;

    void Note(const std::string& what) {
        log.push_back(what + "@" + std::to_string(GetEngine().GetClock().FrameCount()));
    }
    Routine WaitThenNote(float seconds) {
        Note("begin");
        co_await WaitSeconds{seconds};
        Note("end");
    }
    Routine Frames() {
        Note("a");
        co_await NextFrame{};
        Note("b");
        co_await EndOfFrame{};
        Note("c");
        co_await NextFrame{};
        Note("d");
    }
    Routine StopsItself() {
        co_await NextFrame{};
        Note("before");
        self.Stop();
        Note("still runs to its next wait");
        co_await NextFrame{};
        Note("never");
    }
    Routine Forever() {
        for (;;) {
            Note("tick");
            co_await NextFrame{};
        }
    }
    void Ping() { Note("ping"); }
    void Pong() { Note("pong"); }
    std::span<const Operation> Operations() const override {
        static constexpr Operation ops[] = {Op<&Runner::Ping>("Ping")};
        return ops;
    }
    void OnLateUpdate() override { log.push_back("late"); }
    RoutineHandle self;
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner = &engine.GetScene().CreateObject("runner").AddComponent<Runner>();
        engine.Frame(0.1f); // frame 1: runner started
        runner->log.clear();
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    Engine engine;
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, WaitSecondsTable) {
    struct Case {
        float seconds, dt;
        int endFrame; // frame in which "end" is noted (started outside frame 1's loop, at time 0.1)
    };
    const Case cases[] = {
        {0.0f, 0.1f, 2},       // even a zero wait lasts until the next frame
        {0.2f, 0.1f, 3},       // time 0.3 reached on frame 3
        {0.25f, 0.1f, 4},      // first frame at or after 0.35
        {0.5f, 1 / 60.0f, 31}, // thirty 1/60 s frames after the start, despite float noise
    };
    for (const Case& c : cases) {
        Engine e;
        auto& r = e.GetScene().CreateObject("r").AddComponent<Runner>();
        e.Frame(c.dt);
        r.StartRoutine(r.WaitThenNote(c.seconds));
        for (int i = 0; i < 40; ++i) e.Frame(c.dt);
        std::vector<std::string> notes;
        for (auto& s : r.log)
            if (s != "late") notes.push_back(s);
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes[0], "begin@1") << "runs at once up to its first wait";
        EXPECT_EQ(notes[1], "end@" + std::to_string(c.endFrame)) << c.seconds << " s at dt " << c.dt;
    }
}

TEST_F(RoutineTest, NextFrameAndEndOfFrameOrder) {
    runner->StartRoutine(runner->Frames());
    Frames(2);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"a@1", "b@2", "late", "c@2", "d@3", "late"}));
}

TEST_F(RoutineTest, StopFromInsideEndsAtTheNextWait) {
    runner->self = runner->StartRoutine(runner->StopsItself());
    Frames(3);
    EXPECT_FALSE(runner->self.Running());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"before@2", "still runs to its next wait@2", "late",
                                                     "late", "late"}));
    EXPECT_EQ(engine.GetRoutines().RoutineCount(), 0u);
}

TEST_F(RoutineTest, StopByHandleAndRestart) {
    RoutineHandle h = runner->StartRoutine(runner->Forever());
    Frames(1);
    h.Stop();
    h.Stop(); // twice is harmless
    Frames(1);
    RoutineHandle again = runner->StartRoutine(runner->Forever());
    EXPECT_FALSE(h.Running()) << "a reused slot does not revive an old handle";
    EXPECT_TRUE(again.Running());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"tick@1", "tick@2", "late", "late", "tick@3"}));
}

TEST_F(RoutineTest, AFinishedRoutineLeavesItsFrameForTheNextOne) {
    RoutineFrames& frames = engine.GetRoutines().Frames();
    const std::size_t keptBefore = frames.KeptCount();
    runner->StartRoutine(runner->WaitThenNote(0.1f));
    Frames(2);
    ASSERT_EQ(frames.KeptCount(), keptBefore + 1) << "the finished frame is kept";
    RoutineHandle h = runner->StartRoutine(runner->WaitThenNote(10.0f));
    EXPECT_EQ(frames.KeptCount(), keptBefore) << "and taken by the next routine of its size";
    h.Stop();
    EXPECT_EQ(frames.KeptCount(), keptBefore + 1) << "a stopped routine gives its frame back too";
}

TEST_F(RoutineTest, RoutinesAndDelayedCallsDieWithTheirOwner) {
    RoutineHandle h = runner->StartRoutine(runner->Forever());
    runner->Invoke<&Runner::Ping>(0.1f);
    engine.GetScene().Destroy(runner->Owner());
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(engine.GetRoutines().PendingInvokeCount(), 0u);
    Frames(3);
    EXPECT_EQ(engine.GetRoutines().RoutineCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsRoutinesButNotDelayedCalls) {
    RoutineHandle h = runner->StartRoutine(runner->Forever());
    runner->Invoke<&Runner::Ping>(0.1f);
    runner->Owner().SetActive(false);
    EXPECT_FALSE(h.Running());
    Frames(1);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"tick@1", "ping@2"}));
}

TEST_F(RoutineTest, DelayedCallsRunInFireTimeOrderAndByName) {
    runner->Invoke<&Runner::Pong>(0.3f);
    EXPECT_TRUE(runner->InvokeByName("Ping", 0.2f));
    EXPECT_FALSE(runner->InvokeByName("NoSuchOperation", 0.1f));
    runner->Invoke<&Runner::Ping>(0.0f);
    Frames(3);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"ping@2", "late", "ping@3", "late", "pong@4", "late"}));
}

TEST_F(RoutineTest, CancelInvokeDropsPendingCalls) {
    runner->Invoke<&Runner::Ping>(0.1f);
    runner->CancelInvoke();
    Frames(2);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"late", "late"}));
}

} // namespace
} // namespace orbisk

#include "platform/time/FrameTimer.h"

namespace orbisk {
namespace {

TEST(Clock, ClampsLongStallsAndCountsFixedSteps) {
    Clock clock;
    clock.SetFixedDeltaTime(0.02f);
    clock.BeginFrame(5.0f); // a stall (a phone waking up) is cut to the maximum step
    EXPECT_FLOAT_EQ(clock.DeltaTime(), clock.MaximumDeltaTime());
    int steps = 0;
    while (clock.ConsumeFixedStep()) ++steps;
    EXPECT_EQ(steps, 16); // 1/3 s of 0.02 s steps
    clock.BeginFrame(-1.0f);
    EXPECT_EQ(clock.DeltaTime(), 0.0f) << "time never runs backwards";
}

TEST(Clock, AFrameThatStandsForSeveralKeepsTheClockOfThoseFrames) {
    struct Case {
        float dt;
        int frames;
        int framesTaken; // as many as fit in the maximum step (1/3 s)
    };
    const Case cases[] = {{1.0f / 60, 15, 15}, {1.0f / 60, 7, 7}, {1.0f / 30, 3, 3}, {1.0f / 60, 30, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        Clock one;
        Clock many;
        // Long enough for the rounding of a float sum to show, were the long frame a float step.
        for (int round = 0; round < 1000; ++round) {
            for (int f = 0; f < c.framesTaken; ++f) one.BeginFrame(c.dt);
            many.BeginFrame(c.dt, c.frames);
        }
        EXPECT_EQ(many.Time(), one.Time());
        EXPECT_FLOAT_EQ(many.DeltaTime(), c.dt * static_cast<float>(c.framesTaken));
        EXPECT_EQ(many.FrameCount(), 1000u);
    }
}

TEST(FrameTimer, PacesToTheTargetFrameRate) {
    FrameTimer timer;
    timer.NextDelta();
    timer.WaitForFrameRate(100);
    EXPECT_GE(timer.NextDelta(), 0.0099f); // at least one 1/100 s frame; no upper bound on a busy machine
}

} // namespace
} // namespace orbisk
