#pragma once
// One slot of the board or of the spawn tray: it holds at most one number
// piece, tells its line when that changes, refreshes the board after every
// change on a line, and runs the slot's own visuals (hover marker, empty
// mesh, connected pose, group-dot offsets, pulse and tap bounce).

#include "board/PlacementPointType.h"
#include "board/SlotSave.h"
#include "board/TapBounce.h"
#include "platform/events/CallbackList.h"
#include "platform/math/Vec3.h"
#include "platform/object/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"
#include "platform/time/Routine.h"
#include "platform/tween/Tweens.h"

class IndicatorChecker;
class Line;
class Number;
class SlotLock;

/// A slot that holds one piece.
class PlacementPoint : public orbisk::Component {
public:
    // Authored.
    int IndexOnLine = 0;
    /// Called each time a piece is placed here.
    orbisk::CallbackList OnOccupy;
    /// Called each time the slot is emptied.
    orbisk::CallbackList OnEmpty;
    /// The slot belongs to its line's connected run (recomputed by the line).
    bool haveConnection = false;
    int id = 0;
    orbisk::Ref<PlacementPoint> neighbourL;
    orbisk::Ref<PlacementPoint> neighbourR;
    PlacementPointType pointType = PlacementPointType::normal;
    orbisk::TransformRef hoverObject;
    orbisk::TransformRef numberParent;
    /// The slot's lock, when it has to be bought (the unlock purchase, handed in by the level builder).
    orbisk::Ref<SlotLock> unlockSystem;
    orbisk::TransformRef notConnectedRoot;
    orbisk::TransformRef meshRoot;
    orbisk::Ref<IndicatorChecker> indicatorChecker;
    orbisk::TransformRef toMovePos;
    orbisk::Ref<orbisk::BoxCollider> boxCollider;
    orbisk::Ref<Line> ownerLine;
    orbisk::TransformRef numberParent0;
    /// How far the piece moves left for each group dot to its right, to make room for the dots.
    float dotRoom = 0.4f;
    /// How far each connected piece moves right for each dot of its line, so a dotted number stays centred.
    float dotRecentre = 0.3f;

    // Occupancy.
    /// Places a piece here; `save` is false only while the board is restored.
    void Occupy(Number* newNumber, bool save);
    /// Lets the piece go without destroying it.
    void SetEmpty();
    bool IsFull() const { return isFull; }
    /// Level of the held piece, or -1 when empty.
    int GetLevel() const;
    /// True when the slot has no lock or its lock is open (occupancy is not looked at).
    bool CanTakeNumber() const;
    bool GetUnlocked() const { return CanTakeNumber(); }

    // Relocation, for inserting a dropped piece between others.
    /// Hands the piece to the right neighbour when that one can take it.
    void RelocateToRight();
    /// Hands the piece to the left neighbour when that one can take it.
    void RelocateToLeft();

    // Hover feedback, renewed every frame while a dragged piece points here.
    /// Shows the hover marker until 0.1 s after the last call.
    void RevealHoverObject();
    /// Flags the full slot as pointed at until 0.1 s after the last call.
    void PlayPunchRotate();
    bool IsCheckedTemp() const { return isCheckedTemp; }

    // Slot visuals.
    void HideVisual() { meshRoot.SetActive(false); }
    void RevealVisual() { meshRoot.SetActive(true); }
    void OpenNotConnectedRoot() { notConnectedRoot.SetActive(true); }
    void HideNotConnectedRoot() { notConnectedRoot.SetActive(false); }
    /// Joins the connected run: moves to the connected pose with a narrow collider.
    void SetHaveConnection();
    /// Leaves the connected run: back to the rest pose at once, full collider, no dot.
    void SetNotHaveConnection();
    void SetSmallCollider();
    void ResetColliderSize();
    /// Back to the rest position at once (locked slots stay where they are).
    void ResetToDefaultPos();
    /// Makes room for the line's multiplier point.
    void MoveForMultiplierPoint();
    /// Lets the owner line re-lay its multiplier room.
    void UpdateMultiplierPointTransform();

    // Group dots.
    void OffsetForDot(int count);
    void OffsetNumberParent0(int dotcount);
    void ResetNumberParent0();
    void ResetOffsetDot();

    // Pulse and tap.
    /// Pulse scale of the piece holder (only while connected and not bouncing).
    void LerpSize(float alpha);
    /// Tap bounce of a connected slot, back to the pose of pulse value `pulse`; a bounce already playing
    /// starts over.
    void ClickMovement(float pulse);
    bool IsClicking() const { return isClicking; }

    // Set-up and saving.
    /// Level set-up: the lock's set-up, then the rest pose is captured.
    void Init();
    /// Writes this slot's entry of the board save (not for `main` slots).
    void SaveThis();
    /// Restores the slot from its board-save entry (null: nothing happens).
    void LoadSave(const SlotSave* reference);

    // Accessors.
    Number* GetCurrentNumber() const { return currentNumber.Get(); }
    PlacementPointType GetPointType() const { return pointType; }
    SlotLock* GetUnlockSystem() const { return unlockSystem.Get(); }
    orbisk::Transform* GetNumberParent() const { return numberParent.Get(); }
    orbisk::Transform* GetNumberRoot() const { return numberParent.Get(); }
    Line* GetOwnerLine() const { return ownerLine.Get(); }
    PlacementPoint* GetNeighbourL() const { return neighbourL.Get(); }
    PlacementPoint* GetNeighbourR() const { return neighbourR.Get(); }
    IndicatorChecker* GetIndicatorChecker() const { return indicatorChecker.Get(); }
    int ID() const { return id; }
    void SetID(int value) { id = value; }
    orbisk::Vec3 StartPos() const { return startPos; }

    void OnStart() override;

    // Run-time state.
    orbisk::Vec3 tempVector;
    orbisk::Vec3 scaleMax{1, 2.5f, 1};

private:
    orbisk::Routine HideHoverLater();
    orbisk::Routine ResetCheckedLater();
    void ClickEnded();
    void RunBoardRefreshIfOnLine();

    orbisk::Ref<Number> currentNumber;
    orbisk::RoutineHandle hoverCorRef;
    orbisk::RoutineHandle hoverCorFullRef;
    orbisk::TweenHandle connectMove_;
    TapBounce bounce_;
    bool isFull = false;
    // Set once the slot is known to be open: a lock never closes again, and the board's passes
    // ask every slot every frame.
    mutable bool knownOpen_ = false;
    bool isCheckedTemp = false;
    orbisk::Vec3 startPos;
    orbisk::Vec3 startColliderSize;
    bool isClicking = false;
};
