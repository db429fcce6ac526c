/*
 * Keeps a slot's occupancy in step with its piece, the board save and the board's look. A change
 * of piece updates the slot's own state first, then calls the listeners, saves (except during a
 * restore) and, for a normal slot, starts the board refresh, which comes back into the slot to set
 * its connection, pose and dot offsets. The rest pose and collider size must be recorded before
 * anything moves the slot, since later resets return to them. Pulse and tap bounce share the piece
 * holder's scale, and isClicking decides which may write it.
 */
#include "board/PlacementPoint.h"

#include "board/IndicatorChecker.h"
#include "board/Line.h"
#include "board/LineManager.h"
#include "board/PlacementPointManager.h"
#include "board/SlotLock.h"
#include "numbers/Number.h"
#include "numbers/NumberManager.h"
#include "platform/engine/Engine.h"

#include <algorithm>

using orbisk::Vec3;

namespace {
// Must be longer than a frame, or the hover feedback would drop out between two renewals.
constexpr float kHoverLinger = 0.1f;
constexpr float kConnectMoveSeconds = 0.3f;
} // namespace

// Neither the lock nor a piece already held is checked here; that is up to the caller.
void PlacementPoint::Occupy(Number* newNumber, bool save) {
    currentNumber = newNumber;
    if (newNumber) {
        newNumber->SetPlacementPoint(this);
        GetEngine().GetTweens().Scale(newNumber->Owner(), Vec3::One(), 0.1f);
    }
    // Set before the callbacks, the save and the refresh, because the board's passes ask IsFull.
    isFull = true;
    OnOccupy.Invoke();
    if (save) SaveThis();
    RunBoardRefreshIfOnLine();
    HideVisual();
}

void PlacementPoint::SetEmpty() {
    // The dot has to go while the piece is still known here. If the piece already sits in another
    // slot, the refresh below gives it a dot again where one is due.
    if (Number* n = currentNumber.Get()) n->HideDot();
    // The dot pass moves connected slots only, so an emptied slot would keep its old offsets.
    ResetOffsetDot();
    currentNumber = nullptr;
    isFull = false;
    OnEmpty.Invoke();
    SaveThis();
    RunBoardRefreshIfOnLine();
    RevealVisual();
}

// One change refreshes every line, not just the owner's; slots of other types leave the board
// alone.
void PlacementPoint::RunBoardRefreshIfOnLine() {
    if (pointType != PlacementPointType::normal) return;
    if (LineManager* lines = LineManager::instance.Get()) lines->RunBoardRefresh();
}

// Level 0 is a real piece, so empty has to be -1: a leading zero and a gap are told apart by this.
int PlacementPoint::GetLevel() const {
    const Number* n = currentNumber.Get();
    return n ? n->level : -1;
}

bool PlacementPoint::CanTakeNumber() const {
    if (knownOpen_) return true;
    const SlotLock* lock = unlockSystem.Get();
    // Only an open result sticks. While the slot is locked, each call asks the lock again, so a
    // purchase is noticed at once.
    knownOpen_ = !lock || lock->GetIsUnlocked();
    return knownOpen_;
}

// Tests the neighbour's lock but not whether it is full, so a row must be shifted from its far
// end: with pieces in slots 1 and 2, first 2 to 3, then 1 to 2. The target takes the piece before
// this slot lets go; in between both hold it, and the refresh in SetEmpty settles the final state.
void PlacementPoint::RelocateToRight() {
    PlacementPoint* target = neighbourR.Get();
    Number* piece = currentNumber.Get();
    if (!target || !target->CanTakeNumber() || !piece) return;
    target->Occupy(piece, true);
    piece->MoveToPlacementPoint();
    SetEmpty();
}

// The mirror case: here the leftmost piece of a row has to move first.
void PlacementPoint::RelocateToLeft() {
    PlacementPoint* target = neighbourL.Get();
    Number* piece = currentNumber.Get();
    if (!target || !target->CanTakeNumber() || !piece) return;
    target->Occupy(piece, true);
    piece->MoveToPlacementPoint();
    SetEmpty();
}

void PlacementPoint::RevealHoverObject() {
    hoverObject.SetActive(true);
    // An older timer left running would hide the marker in the middle of a hover.
    hoverCorRef.Stop();
    hoverCorRef = StartRoutine(HideHoverLater());
}

orbisk::Routine PlacementPoint::HideHoverLater() {
    co_await orbisk::WaitSeconds{kHoverLinger};
    hoverObject.SetActive(false);
    hoverCorRef = {};
}

// Only raises a flag, with a timer of its own, so it can run out independently of the hover
// marker.
void PlacementPoint::PlayPunchRotate() {
    if (!isCheckedTemp) isCheckedTemp = true;
    hoverCorFullRef.Stop();
    hoverCorFullRef = StartRoutine(ResetCheckedLater());
}

orbisk::Routine PlacementPoint::ResetCheckedLater() {
    co_await orbisk::WaitSeconds{kHoverLinger};
    isCheckedTemp = false;
    hoverCorFullRef = {};
}

// Without a connected pose only the flag changes; position and collider stay as they are.
void PlacementPoint::SetHaveConnection() {
    haveConnection = true;
    if (orbisk::Transform* target = toMovePos.Get()) {
        // Every connection pass restarts the move towards the same pose.
        connectMove_.Kill();
        connectMove_ = GetEngine().GetTweens().Move(Owner(), target->Position(), kConnectMoveSeconds);
        SetSmallCollider();
    }
}

void PlacementPoint::SetNotHaveConnection() {
    haveConnection = false;
    ResetToDefaultPos();
    ResetColliderSize();
    if (Number* n = currentNumber.Get()) n->HideDot();
}

void PlacementPoint::SetSmallCollider() {
    if (orbisk::BoxCollider* c = boxCollider.Get()) c->SetSize({1, startColliderSize.y, startColliderSize.z});
}

void PlacementPoint::ResetColliderSize() {
    if (orbisk::BoxCollider* c = boxCollider.Get()) c->SetSize(startColliderSize);
}

// A locked slot is left alone because MoveForMultiplierPoint may have shifted it. The connection
// pass calls this for each disconnected slot and would otherwise undo that shift.
void PlacementPoint::ResetToDefaultPos() {
    if (!CanTakeNumber()) return;
    // A connect move may still be running towards the connected pose; the snap back wins.
    connectMove_.Kill();
    GetTransform().SetLocalPosition(startPos);
}

// Counts from the rest position, not the current one, so repeated calls land on the same spot: a
// rest x of 3 always gives 5.
void PlacementPoint::MoveForMultiplierPoint() { GetTransform().SetLocalPosition(startPos + Vec3{2, 0, 0}); }

void PlacementPoint::UpdateMultiplierPointTransform() {
    if (Line* line = ownerLine.Get()) line->UpdateMultiplierPointTransform();
}

// Writes numberParent, while the recentring writes numberParent0, so neither overwrites the other.
// With the default room, 2 dots give x = -0.8 here and 0.6 there.
void PlacementPoint::OffsetForDot(int count) {
    if (numberParent) numberParent->SetLocalPosition({-dotRoom * static_cast<float>(count), 0, 0});
}

void PlacementPoint::OffsetNumberParent0(int dotcount) {
    if (numberParent0) numberParent0->SetLocalPosition({dotRecentre * static_cast<float>(dotcount), 0, 0});
}

void PlacementPoint::ResetNumberParent0() {
    if (numberParent0) numberParent0->SetLocalPosition(Vec3::Zero());
}

void PlacementPoint::ResetOffsetDot() {
    ResetNumberParent0();
    if (numberParent) numberParent->SetLocalPosition(Vec3::Zero());
}

void PlacementPoint::LerpSize(float alpha) {
    // While a tap bounce plays it owns the scale; a pulse write in the same frame would fight it.
    if (isClicking || !haveConnection || !numberParent) return;
    const float a = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
    numberParent->SetLocalScale(orbisk::Lerp(Vec3::One(), scaleMax, a));
}

// The bounce ends on the scale LerpSize would set for this pulse value, so the pulse can take over
// without a jump: with the default scaleMax, 0.2 ends at a height of 1.3.
void PlacementPoint::ClickMovement(float pulse) {
    if (!haveConnection) return;
    isClicking = true;
    const float a = std::clamp(pulse, 0.0f, 1.0f);
    bounce_.Play(GetEngine().GetTweens(), numberParent, TapBounce::Motion::Scale, scaleMax,
                 orbisk::Lerp(Vec3::One(), scaleMax, a),
                 orbisk::Callback::Of<&PlacementPoint::ClickEnded>(*this));
}

void PlacementPoint::ClickEnded() { isClicking = false; }

// Has to run before OnStart, whose layout pass may shift a locked slot; the shifted place would
// then be recorded as its rest position.
void PlacementPoint::Init() {
    if (SlotLock* lock = unlockSystem.Get()) lock->Init();
    startPos = GetTransform().LocalPosition();
    if (orbisk::BoxCollider* c = boxCollider.Get()) startColliderSize = c->Size();
}

// Lays out the multiplier room once now and again after an unlock, when the slot stops making way
// for it.
void PlacementPoint::OnStart() {
    UpdateMultiplierPointTransform();
    if (SlotLock* lock = unlockSystem.Get()) {
        lock->OnUnlock().Add(orbisk::Callback::Of<&PlacementPoint::UpdateMultiplierPointTransform>(*this));
        // A bought slot is written to the board save at once: an empty slot would
        // otherwise come back locked after a restart, with the money spent.
        lock->OnUnlock().Add(orbisk::Callback::Of<&PlacementPoint::SaveThis>(*this));
    }
}

void PlacementPoint::SaveThis() {
    if (pointType == PlacementPointType::main) return;
    if (PlacementPointManager* manager = PlacementPointManager::instance.Get()) manager->SaveSlot(*this);
}

// Expects an empty slot: an entry without a piece clears nothing. The piece is placed without
// saving, so the restore does not write back what it is reading.
void PlacementPoint::LoadSave(const SlotSave* reference) {
    // The slot keeps the id the level gave it: the save handler matched the entry by
    // position, and an entry's id must not rename a slot (two slots with one id would
    // then share an entry, and the other's changes would be lost).
    if (!reference) return;
    if (pointType == PlacementPointType::main) return;
    if (reference->isFull)
        if (NumberManager* numbers = NumberManager::instance.Get())
            // A level this build has no template for leaves the slot empty.
            if (Number* piece = numbers->SpawnNumber(GetNumberParent(), reference->level, true))
                Occupy(piece, false);
    SlotLock* lock = unlockSystem.Get();
    // Restoring can open a lock but not close one: an entry marked locked leaves an open slot
    // open.
    if (lock && !lock->GetIsUnlocked() && reference->isUnlocked) lock->Unlock();
}
