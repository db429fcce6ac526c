#pragma once
// Turns the finger into game actions each frame: a press is a tap (and may
// buy a slot), a hold longer than 0.125 s on a board piece (at once on a
// tray piece) picks it up, and a release, or a second finger, drops it.
// A press that the UI takes is the UI's, whichever component looks at it
// first: a press on a button (or within a fingertip of a small one), on any
// other element that blocks the board, or on an open panel. The board ignores
// all of it: no purchase, no drag, and no tap round.

#include "platform/events/CallbackList.h"
#include "platform/math/Ray.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace orbisk {
class Camera;
}
class DragHandler;
class RaycastController;

/// Press, hold and release of the primary pointer.
class InputHandler : public orbisk::Component {
public:
    orbisk::Ref<RaycastController> raycastController;
    orbisk::Ref<DragHandler> dragHandler;
    /// Every press of the screen, after the unlock ray and before the lines bounce. The tap
    /// speed and the tap hint, which live above the input layer, listen here.
    orbisk::CallbackList onPress;
    /// Every press, after the lines bounced: the conveyor belts, above the input layer, speed up here.
    orbisk::CallbackList onPressAfterLines;
    /// The game camera, for the press test (handed in by the level builder).
    orbisk::Ref<orbisk::Camera> camera;
    /// Layers of the slots for the press test.
    std::uint32_t layerMask = 0;
    float tempVal = 0;
    bool ispressing = false;
    orbisk::Ray ray;
    /// Hold time after which a press becomes a drag.
    float waitTime = 0.125f;

    /// Hold before a board piece is picked up.
    static constexpr float kBoardHold = 0.125f;

    /// Looks at what the press lands on: a tray slot needs no hold.
    void CheckPlacement();
    void OnUpdate() override;
    /// Presses the board has taken since the level started (each a tap round; for the state dump).
    int BoardPresses() const { return boardPresses_; }

private:
    /// The press belongs to the UI: a button takes it or took it, or UI lies under the finger.
    bool PressTakenByUi();

    int boardPresses_ = 0;
};
