#pragma once
// A camera component: how the world is projected onto the screen.
//
// A camera looks along its transform's forward axis (+Z) with +Y up, and
// projects in perspective with a vertical field of view, so on a portrait
// phone the board keeps its height and the sides show more or less of the
// table. The scene's main camera draws the world; overlay cameras stacked
// on it draw effects on top (depth cleared, nothing else), in stack order.
//
// Screen points are in pixels of the engine's Screen with the origin at the
// top-left corner and y growing downwards, which is how touch and mouse
// report them. That way a tap goes straight into ScreenPointToRay.

#include "platform/math/Color.h"
#include "platform/math/Mat4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vec2.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace orbisk {

class Scene;

/// Perspective camera with an overlay stack and screen conversions.
class Camera : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 40.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    /// The main camera of the scene draws the world.
    bool isMain = false;
    /// What the main camera clears the screen to.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Render layers (bit per layer) this camera draws.
    std::uint32_t cullingMask = ~0u;

    /// Overlay cameras drawn after this one, in order.
    const std::vector<Ref<Camera>>& OverlayStack() const { return overlayStack_; }
    /// Appends a camera to the overlay stack (the same camera may be added twice).
    void AddToStack(Camera& overlay) { overlayStack_.emplace_back(&overlay); }

    /// The first live main camera of the scene, in creation order, or null (for start-up code: it allocates).
    static Camera* Main(const Scene& scene);
    /// The same, collecting into `scratch` so that a caller running every frame allocates nothing.
    static Camera* Main(const Scene& scene, std::vector<Camera*>& scratch);

    /// Width of the viewport in pixels (the engine's screen).
    int PixelWidth() const;
    /// Height of the viewport in pixels (the engine's screen).
    int PixelHeight() const;
    /// Width over height of the viewport.
    float Aspect() const;
    /// True when this camera draws render layer `layer` (0..31).
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0; }

    /// World to view space: the camera at the origin looking down -Z, as OpenGL expects.
    Mat4 ViewMatrix() const;
    /// View space to clip space (OpenGL depth range -1..1).
    Mat4 ProjectionMatrix() const;
    /// ProjectionMatrix() * ViewMatrix().
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    /// Screen pixel (x right, y down from the top-left) of a world point; z is its distance in front of the
    /// camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// The world point `distance` units in front of the camera under screen pixel `screen`.
    Vec3 ScreenToWorldPoint(Vec2 screen, float distance) const;
    /// The ray from the near plane through screen pixel `screen` (y down), direction normalised.
    Ray ScreenPointToRay(Vec2 screen) const;

private:
    /// Camera-space direction (z = 1 forward) of the line of sight through a screen pixel.
    Vec3 ViewDirection(Vec2 screen) const;

    std::vector<Ref<Camera>> overlayStack_;
};

} // namespace orbisk
