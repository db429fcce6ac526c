#pragma once
// The one carried piece: it follows the finger with a soft lag and leans
// toward where it is pulled; at release it is placed, inserted, merged or
// sent home according to the last hover verdict. A drop the verdict refuses
// (over a full line, over a different piece) is shown as one: the piece
// shakes, and the refusal sound and vibration play.

#include "platform/math/Vec3.h"
#include "platform/object/Object.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TransformRef.h"

#include <vector>

class Draggable;
class PlacementChecker;
class PlacementPoint;
class Number;

/// Owner of the current drag.
class DragHandler : public orbisk::Component {
public:
    /// The drag handler of the current level.
    static inline orbisk::Ref<DragHandler> instance;

    /// Invisible point under the finger that the carried piece chases.
    orbisk::TransformRef dragPoint;
    orbisk::Ref<PlacementChecker> checker;
    /// Template of the refusal text.
    orbisk::Template floatingText;
    /// The refusal text keeps to the payout text lane of the line it was dropped on (instead of
    /// rising from where the piece was let go).
    bool refusalTextInLane = false;
    bool isEnabled = false;
    orbisk::Vec3 _currentVectorDraggable;
    /// The game camera the piece is carried in front of (handed in by the level builder).
    orbisk::Ref<orbisk::Camera> _camera;

    /// Depth in front of the camera at which the piece is carried.
    static constexpr float kCarryDepth = 35.0f;
    /// How far up the board (world z) the piece floats from under the finger, so the finger does not hide it.
    static constexpr float kCarryLift = 1.5f;

    /// Registers the handler (from the player controller's Init).
    void Init();
    /// Starts carrying `draggable`; its slot lets go of the piece at once.
    void SetDragable(Draggable* draggable);
    void EnableDrag() { isEnabled = true; }
    void DisableDrag() { isEnabled = false; }
    void ClearDragable() { currentDraggable = nullptr; }
    /// One carry step: follow the finger, lean, hover test.
    void DragDraggable();
    /// The drop at release.
    void CheckForPlacementPoint();

    Draggable* CurrentDraggable() const { return currentDraggable.Get(); }
    PlacementPoint* GetLastHoveredPlacementPoint() const;
    Number* GetLastHoveredMergeTarget() const;

    void OnUpdate() override;

private:
    int GetLastInteractedLevel() const;
    void SendHome(Number& piece);
    /// The signs of a refused drop: a shake, the refusal sound and vibration.
    void Refuse(Number& piece);
    /// The point of the board (y = 0) that the player sees under a carried piece.
    orbisk::Vec3 BoardPointUnder(orbisk::Vec3 carried) const;

    orbisk::Ref<Draggable> currentDraggable;
    // The run of pieces a drop moves aside, kept from drop to drop.
    std::vector<PlacementPoint*> run_;
};
