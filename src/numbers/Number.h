#pragma once
// A number piece: the playing piece that shows one digit, its level. It
// stands in a slot, flies into new slots, wears the colour its line gives
// it, shows a group dot when its line says so, and parts from its
// neighbour with a highlight while a dragged piece hovers over it.

#include "platform/events/CallbackList.h"
#include "platform/math/Color.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"
#include "platform/time/Routine.h"
#include "platform/tween/Tweens.h"

#include <vector>

namespace orbisk {
class MeshRenderer;
class TextLabel;
} // namespace orbisk
class Draggable;
class PlacementPoint;

/// One number piece.
class Number : public orbisk::Component {
public:
    /// Raised when the piece is put into a line slot (and when merged as the piece in hand).
    orbisk::CallbackList onPlaced;
    orbisk::Ref<Draggable> draggable;
    int level = 0;
    std::vector<orbisk::Ref<orbisk::MeshRenderer>> meshRenderers;
    orbisk::Ref<orbisk::MeshRenderer> numberMeshRenderer;
    orbisk::TransformRef dotRoot;
    orbisk::TransformRef meshRoot;
    orbisk::TransformRef lightRoot;
    orbisk::TransformRef offsetForDot;
    /// The label that shows the level.
    orbisk::Ref<orbisk::TextLabel> digitLabel;

    Draggable* GetDraggable() const { return draggable.Get(); }
    int GetLevel() const { return level; }
    PlacementPoint* GetCurrentPlacementPoint() const { return currentPlacementPoint.Get(); }

    /// Records the slot (called by the slot's Occupy only).
    void SetPlacementPoint(PlacementPoint* point);
    /// Forgets the slot (a merged piece belongs nowhere).
    void ClearPlacementPoint() { currentPlacementPoint = nullptr; }
    /// Flies from where it is into the holder of its slot.
    void MoveToPlacementPoint();
    void InvokeOnPlaced() { onPlaced.Invoke(); }
    void ClearOnPlaced() { onPlaced.Clear(); }
    /// Destroys the piece's object after `delay` seconds (its slot is not told).
    void DestroyInTime(float delay);

    /// Colours the body and digit meshes.
    void ChangeNumberColor(orbisk::Color color);
    /// Back to the palette's first colour.
    void ResetToDefaultColor();
    void RevealDot() { dotRoot.SetActive(true); }
    void HideDot() { dotRoot.SetActive(false); }
    bool IsDotShown() const { return dotRoot.Object() && dotRoot.Object()->ActiveSelf(); }
    /// The colour last given to the body.
    orbisk::Color CurrentColor() const { return currentColor_; }

    /// Hover: slide the visible part aside, back 0.1 s after the last call.
    void LerpMeshToRight();
    void LerpMeshToLeft();
    void ResetMeshLocalPos();
    void StartResetMeshLocalPosCor();
    /// Hover: light up until 0.1 s after the last call.
    void RevealLight();
    void HideLight();

    /// Retires the piece after a merge: it lets go of its slot, swells, shrinks and is destroyed.
    void MergeMovement();
    /// Shakes its head: the visible part swings about its up axis and settles (a refused drop).
    void Shake();

    /// A piece taken back out of the pool, still put away: it becomes a new piece of `newLevel`, as its
    /// template makes one (pose, colour, digit, dot and light, no slot, no listeners).
    void StartAsNew(int newLevel);

    void OnCreate() override;
    void OnStart() override { ResetToDefaultColor(); }

private:
    orbisk::Routine ResetMeshLocalPosCor();
    orbisk::Routine LightHideCor();
    void SlideMeshTo(float x);
    void MergeSwelled();
    void MergeShrunk();

    orbisk::Ref<PlacementPoint> currentPlacementPoint;
    orbisk::RoutineHandle resetMeshLocalPosCorRef;
    orbisk::RoutineHandle lightHideCorRef;
    orbisk::TweenHandle meshSlide_;
    orbisk::TweenHandle shake_;
    orbisk::Color currentColor_ = orbisk::Color::White();
    // The body's colour as the template made it, which a new piece shows until its first frame.
    orbisk::Color madeColor_ = orbisk::Color::White();
    bool madeColorKnown_ = false;
};
