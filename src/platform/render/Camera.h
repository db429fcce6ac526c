#pragma once
// A camera component: how the world is projected onto the screen.
//
// The scene's main camera draws the board; overlay cameras stacked on it
// draw UI effects on top, in stack order. Projection and screen conversion
// are added with the renderer and the rays.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <vector>

namespace orbisk {

/// Perspective camera with an overlay stack.
class Camera : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 40.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    /// The main camera of the scene draws the world.
    bool isMain = false;

    /// Overlay cameras drawn after this one, in order.
    const std::vector<Ref<Camera>>& OverlayStack() const { return overlayStack_; }
    /// Appends a camera to the overlay stack (the same camera may be added twice).
    void AddToStack(Camera& overlay) { overlayStack_.emplace_back(&overlay); }

private:
    std::vector<Ref<Camera>> overlayStack_;
};

} // namespace orbisk
