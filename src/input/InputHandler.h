#pragma once
// Turns the finger into game actions each frame: a press is a tap (and may
// buy a slot), a hold longer than 0.125 s on a board piece (at once on a
// tray piece) picks it up, and a release, or a second finger, drops it.

#include "platform/math/Ray.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <cstdint>

class DragHandler;
class RaycastController;
class TapTapSpeedHandler;

/// Press, hold and release of the primary pointer.
class InputHandler : public orbisk::Component {
public:
    orbisk::Ref<RaycastController> raycastController;
    orbisk::Ref<DragHandler> dragHandler;
    orbisk::Ref<TapTapSpeedHandler> speedHandler;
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
};
