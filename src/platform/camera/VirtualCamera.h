#pragma once
// Virtual cameras and the brain that picks the live one.
//
// Gameplay may place several virtual cameras (board view, close-ups); the
// brain on the main camera reports the one that should drive it: the
// highest priority among the active ones, the one made last on a tie.

#include "platform/scene/Component.h"

namespace orbisk {

/// A candidate camera placement with a priority.
class VirtualCamera : public Component {
public:
    int priority = 10;
};

/// Sits on the main camera and reports the live virtual camera.
class VirtualCameraBrain : public Component {
public:
    /// The active virtual camera that drives the view, or null when there is none.
    VirtualCamera* ActiveVirtualCamera() const;
};

} // namespace orbisk
