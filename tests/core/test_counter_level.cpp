/*
 * Feeds clicks and keys to a CounterLevel and checks the score and money it writes, the events it
 * sends and the camera it moves. CounterRun owns the variables and events, wires them to the level
 * and puts its camera in the static GameManager::Cam. Input is followed by a frame in which the
 * level reacts, so results are read after that frame.
 */
#include "core/GameManager.h"
#include "core/example/CounterLevel.h"
#include "cref/Crefs.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

namespace {

using orbisk::Key;
using Tavel::Example::CounterLevel;

// Counts the signals a counter level sends.
struct Signals : orbisk::Object {
    int wins = 0;
    int reveals = 0;
    void Win() { ++wins; }
    void Reveal() { ++reveals; }
};

// A counter level with its variables and the game camera, clicked and keyed frame by frame.
struct CounterRun {
    CounterRun() {
        orbisk::SceneObject& cam = engine.GetScene().CreateObject("Main Camera");
        camera = &cam.AddComponent<orbisk::Camera>();
        GameManager::Cam = camera;
        win.AddEvent(orbisk::Callback::Of<&Signals::Win>(signals));
        reveal.AddEvent(orbisk::Callback::Of<&Signals::Reveal>(signals));
        level = &engine.GetScene().CreateObject("Level").AddComponent<CounterLevel>();
        level->playerInlevelScore = &score;
        level->playerMoney = &money;
        level->WinGameEvent = &win;
        level->revealLeadderBoard = &reveal;
        // One frame without input, run after the fields are set, so the level has its references
        // before the first click arrives.
        engine.Frame(0.016f);
    }
    // The static would otherwise point into this run's engine after it is gone. The body runs
    // before the members are destroyed, so the camera still exists here.
    ~CounterRun() { GameManager::Cam = nullptr; }

    void Click() {
        // Down and up both arrive before the frame, so a click that is shorter than a frame must
        // still count once.
        engine.GetInput().OnPointerDown({10, 10});
        engine.GetInput().OnPointerUp({10, 10});
        engine.Frame(0.016f);
    }
    void Press(Key key) {
        engine.GetInput().OnKeyDown(key);
        engine.GetInput().OnKeyUp(key);
        engine.Frame(0.016f);
    }

    orbisk::Engine engine;
    orbisk::Camera* camera = nullptr;
    Tavel::Cref::CrefINT score;
    Tavel::Cref::CrefULONG money;
    Tavel::Cref::CrefEvent win, reveal;
    Signals signals;
    CounterLevel* level = nullptr;
};

// A click is worth 300 points: four make 1200 and the fifth 1500. The fifth both scores and wins,
// after which the level disables itself.
TEST(CounterLevel, TheFifthClickWinsOnceAndEndsTheLevel) {
    CounterRun run;
    for (int i = 0; i < 4; ++i) run.Click();
    EXPECT_EQ(run.signals.wins, 0);
    EXPECT_EQ(run.score.Value(), 1200);
    run.Press(Key::R);
    EXPECT_EQ(run.signals.reveals, 1) << "R asks for the leaderboard while the level runs";

    run.Click();
    EXPECT_EQ(run.signals.wins, 1);
    EXPECT_EQ(run.score.Value(), 1500);
    EXPECT_FALSE(run.level->Enabled());

    // Disabled: clicks, R and S change nothing any more.
    const orbisk::Vec3 at = run.camera->GetTransform().Position();
    run.Click();
    run.Press(Key::R);
    run.Press(Key::S);
    EXPECT_EQ(run.signals.wins, 1);
    EXPECT_EQ(run.signals.reveals, 1);
    EXPECT_EQ(run.score.Value(), 1500);
    // Still 5 after the sixth click, so a disabled level does not even count it.
    EXPECT_EQ(run.level->counter, 5);
    EXPECT_EQ(run.camera->GetTransform().Position(), at);
}

TEST(CounterLevel, SMovesTheCameraBackAlongItsView) {
    CounterRun run;
    // Pitching the camera by 90 degrees turns its view away from the world's z axis, so a move
    // along a fixed axis would fail. The checks compare the position itself with minus forward,
    // which means one unit per press from a start at the origin.
    run.camera->GetTransform().SetRotation(orbisk::Quat::Euler({90, 0, 0}));
    const orbisk::Vec3 forward = run.camera->GetTransform().Forward();
    run.Press(Key::S);
    const orbisk::Vec3 moved = run.camera->GetTransform().Position();
    EXPECT_NEAR(moved.x, -forward.x, 1e-5f);
    EXPECT_NEAR(moved.y, -forward.y, 1e-5f);
    EXPECT_NEAR(moved.z, -forward.z, 1e-5f);
}

// Shift comes before Control and Control before Alt, and the amounts are not added: all three held
// pay 100, not 100 + 999 + 10000 = 11099.
TEST(CounterLevel, OneModifierPaysPerClickInItsPriority) {
    struct Case {
        std::vector<Key> held;
        std::uint64_t money;
    };
    const Case cases[] = {
        {{}, 0},
        {{Key::LeftShift}, 100},
        {{Key::LeftControl}, 999},
        {{Key::LeftAlt}, 10000},
        {{Key::LeftShift, Key::LeftControl}, 100},
        {{Key::LeftControl, Key::LeftAlt}, 999},
        {{Key::LeftShift, Key::LeftControl, Key::LeftAlt}, 100},
    };
    for (const Case& c : cases) {
        CounterRun run;
        // The keys are pressed without a release, so they are still held in the later frame that
        // handles the click.
        for (Key k : c.held) run.engine.GetInput().OnKeyDown(k);
        run.engine.Frame(0.016f);
        run.Click();
        EXPECT_EQ(run.money.Value(), c.money) << c.held.size() << " keys held";
    }
}

} // namespace
