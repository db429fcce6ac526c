#pragma once
// Rays from the game camera through the finger: a press may buy a locked
// slot, a hold picks a piece up.
//
// A fingertip is not a point: a press that lands just beside a small buy
// button, on nothing else, still presses it. Around the finger the press
// looks for a button within half a touch target (44 points square) and takes
// the one nearest the finger; over a slot, only that slot's own button.

#include "platform/math/Ray.h"
#include "platform/math/Vec2.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <span>
#include <vector>

class Draggable;

namespace orbisk {
class Camera;
class SceneObject;
class UiButton;
class UiCanvas;
} // namespace orbisk

/// The player's rays.
class RaycastController : public orbisk::Component {
public:
    /// Layers of pieces and unlock points.
    std::uint32_t layerMask = 0;
    /// Layer of the slots: a hold on a slot whose piece is still on its way there (a new tray
    /// piece slides in from the side) takes that piece.
    std::uint32_t slotMask = 0;
    /// Layer of the buy buttons, which a press just beside them still reaches.
    std::uint32_t lockMask = 0;
    orbisk::Ray ray;
    /// Rays are allowed (set by the player controller at level start).
    bool canUseRay = false;
    /// The game camera the rays start from (handed in by the level builder).
    orbisk::Ref<orbisk::Camera> camera;

    /// Reach of every ray.
    static constexpr float kRayLength = 1000.0f;

    void SetCanUseRay() { canUseRay = true; }
    void SetCantUseRay() { canUseRay = false; }
    /// The finger is over a UI element that blocks the board.
    bool MouseOverUI();
    /// The finger is over an open modal panel, which takes the whole press.
    bool OverModalPanel();
    /// A UI button takes the finger's press in this frame (on it, or within a fingertip of a small one).
    bool OverButton();
    /// A press: presses the unlock point under the finger.
    void ShootRayForUnlock();
    /// A hold: picks up the piece under the finger (and presses an unlock point there).
    void ShootRayForDrag();

    std::span<const orbisk::Operation> Operations() const override;

private:
    orbisk::SceneObject* Shoot();
    orbisk::SceneObject* Shoot(std::uint32_t layers);
    Draggable* PieceOfSlotUnderFinger();
    /// The buy button nearest the finger within half a touch target of it. A finger over a slot
    /// reaches only that slot's own button, so a press on a bought slot never buys its neighbour.
    orbisk::SceneObject* LockBesideFinger(const orbisk::SceneObject* slotUnderFinger);

    std::vector<orbisk::UiCanvas*> canvases_;
    std::vector<orbisk::UiButton*> buttons_;
};

/// The ray from `camera` through a screen point (no camera: straight down from above).
orbisk::Ray CameraRay(const orbisk::Camera* camera, orbisk::Vec2 screen);
