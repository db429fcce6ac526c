#pragma once
// The simulated player's finger. A gesture (a tap on empty board, a drag from
// one slot to another, a press on a buy button, a card or another button) is
// played over as many frames as a finger needs, as pointer events into the
// engine's input, aimed through the real camera the same way scripted runs
// aim (InputScript's ScreenPointOf). Nothing in the game is called directly.
// Each event can also be kept as an input script's event, so that a headless
// run plays the same finger.

#include "app/InputScript.h"
#include "platform/math/Vec2.h"

#include <tl/expected.hpp>

#include <string>
#include <vector>

namespace orbisk {
class Engine;
}

namespace orbisk::sim {

/// One thing the finger does.
struct Gesture {
    enum class Kind { Tap, Drag, Buy, Card, Button } kind = Kind::Tap;
    /// Drag: the slot ids it starts and ends on. Buy: the slot whose lock to press.
    int fromSlot = 0;
    int toSlot = 0;
    /// Card: "speed" or "add".
    std::string card;
    /// Button: its screen point.
    Vec2 at;
};

/// Plays gestures into the engine's input, one step per frame.
class Finger {
public:
    /// True when no gesture is under way.
    bool Idle() const { return step_ == Step::Idle; }
    /// Starts `gesture` at the coming frame (the previous one must be over).
    void Start(const Gesture& gesture);
    /// Puts this frame's pointer events into the input, and into `record` when given (their times left to
    /// the caller); the error names a target that cannot be aimed at.
    tl::expected<void, std::string> BeforeFrame(Engine& engine, std::vector<ScriptEvent>* record = nullptr);
    /// Moves the gesture on by the frame that just ran (`dt` seconds).
    void AfterFrame(float dt);
    /// Drags whose piece was never picked up (a press that missed it), since the start.
    int MissedPickUps() const { return missed_; }

private:
    enum class Step { Idle, Press, WaitPickUp, Carry, Release, Settle };

    Gesture gesture_;
    Step step_ = Step::Idle;
    float waited_ = 0;
    int missed_ = 0;
};

} // namespace orbisk::sim
