#include "input/DragHandler.h"

#include "board/Line.h"
#include "board/LineManager.h"
#include "board/PlacementPoint.h"
#include "effects/GameSounds.h"
#include "effects/Heptic.h"
#include "input/Draggable.h"
#include "input/PlacementChecker.h"
#include "input/RisingText.h"
#include "numbers/MergeHandler.h"
#include "numbers/Number.h"
#include "numbers/NumberManager.h"
#include "platform/engine/Engine.h"

#include <algorithm>

using orbisk::Vec3;

namespace {
// Room for the run of pieces a drop moves aside: longer than a line of the board usually is.
constexpr std::size_t kRunRoom = 16;
} // namespace

void DragHandler::Init() {
    instance = this;
    run_.reserve(kRunRoom);
}

void DragHandler::SetDragable(Draggable* draggable) {
    currentDraggable = draggable;
    Number* piece = draggable ? draggable->GetNumber() : nullptr;
    if (PlacementPoint* slot = piece ? piece->GetCurrentPlacementPoint() : nullptr) slot->SetEmpty();
}

PlacementPoint* DragHandler::GetLastHoveredPlacementPoint() const {
    return checker ? checker->GetLastHoveredPlacementPoint() : nullptr;
}
Number* DragHandler::GetLastHoveredMergeTarget() const {
    return checker ? checker->GetLastHoveredMergeTarget() : nullptr;
}
int DragHandler::GetLastInteractedLevel() const { return checker ? checker->LastInteractLevel() : -1; }

void DragHandler::OnUpdate() {
    if (isEnabled) DragDraggable();
}

void DragHandler::DragDraggable() {
    Draggable* handle = currentDraggable.Get();
    orbisk::Transform* root = handle ? handle->GetRoot() : nullptr;
    if (!handle || !root || !dragPoint) {
        isEnabled = false;
        return;
    }
    const float dt = GetEngine().GetClock().DeltaTime();
    if (orbisk::Camera* cam = _camera.Get()) {
        Vec3 under = cam->ScreenToWorldPoint(GetEngine().GetInput().PointerPosition(), kCarryDepth);
        under.z += kCarryLift;
        dragPoint->SetPosition(under);
    }
    const Vec3 target = dragPoint->Position();
    const float a = std::clamp(dt * 15.0f, 0.0f, 1.0f);
    root->SetPosition(root->Position() + (target - root->Position()) * a);
    // Lean toward the pull: the piece's up bends toward the drag point and straightens as it catches up.
    const float b = std::clamp(dt * 5.0f, 0.0f, 1.0f);
    const Vec3 pull = target + dragPoint->Up() - root->Position();
    const Vec3 up = root->Up() + (pull - root->Up()) * b;
    if (Length(up) > 1e-6f) root->SetRotation(orbisk::Quat::FromTo({0, 1, 0}, up));
    if (PlacementChecker* c = checker.Get()) c->CheckForPlacement(handle->GetNumber());
}

Vec3 DragHandler::BoardPointUnder(Vec3 carried) const {
    const orbisk::Camera* cam = _camera.Get();
    if (!cam) return carried;
    const Vec3 screen = cam->WorldToScreenPoint(carried);
    const orbisk::Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
    // The board is the plane y = 0; a ray that never reaches it keeps the carried point.
    if (ray.direction.y > -1e-6f) return carried;
    return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
}

void DragHandler::SendHome(Number& piece) {
    PlacementPoint* home = piece.GetCurrentPlacementPoint();
    if (!home) return;
    home->Occupy(&piece, true);
    piece.MoveToPlacementPoint();
}

void DragHandler::CheckForPlacementPoint() {
    Draggable* handle = currentDraggable.Get();
    Number* piece = handle ? handle->GetNumber() : nullptr;
    if (!piece) return;
    PlacementPoint* point = GetLastHoveredPlacementPoint();
    Number* merge = GetLastHoveredMergeTarget();
    if (point) {
        Line* line = point->GetOwnerLine();
        if (checker && checker->Relocate && line && !line->IsAllFull()) {
            if (line->HaveSpaceRightOfThis(point)) {
                line->GetFullsAfterThis(point, run_);
                for (PlacementPoint* s : run_) s->RelocateToRight();
            } else if (line->HaveSpaceLeftOfThis(point)) {
                line->GetFullsLeftOfThis(point, run_);
                for (PlacementPoint* s : run_) s->RelocateToLeft();
            }
        }
        // The insertion must have freed the slot; if not (a layout the level data
        // forbids), taking it would drop the piece already there, so go home instead.
        if (point->IsFull()) return SendHome(*piece);
        point->Occupy(piece, true);
        piece->MoveToPlacementPoint();
        Tavel::Genericsystems::GameSounds::Play(Tavel::Genericsystems::SoundEffect::Place);
        Tavel::Genericsystems::Heptic::PlayHeptic(Tavel::Genericsystems::HapticPreset::SoftImpact);
        return;
    }
    if (merge) {
        SendHome(*piece);
        const int levels = NumberManager::instance ? NumberManager::instance->GetMaxNumberCount() : 0;
        if (piece->GetLevel() < levels)
            if (MergeHandler* merger = MergeHandler::instance.Get()) merger->Merge(piece, merge);
        return;
    }
    if (!piece->GetCurrentPlacementPoint()) return;
    const int top = NumberManager::instance ? NumberManager::instance->GetMaxNumberCount() - 1 : 0;
    if (GetLastInteractedLevel() >= top && floatingText) {
        orbisk::SceneObject& text = GetScene().Instantiate(floatingText);
        const orbisk::Vec3 dropped = handle->GetTransform().Position();
        const LineManager* lines = LineManager::instance.Get();
        const bool inLane = refusalTextInLane && lines;
        if (auto* label = text.GetComponent<RisingText>()) {
            if (inLane) {
                const RisingTextLane lane =
                    lines->RisingTextLaneNear(BoardPointUnder(dropped), label->TextSize());
                label->ShowAlong("Cant Merge", lane.from, lane.to, 1, 0.5f, 1);
            } else {
                text.GetTransform().SetPosition(dropped);
                label->BuilThis("Cant Merge", 5, 1, 0.5f, 1);
            }
        }
    }
    SendHome(*piece);
    // Let go over a piece that could not take it: the piece says no on its way home. Let go over
    // nothing is no refusal, just a piece put back.
    if (GetLastInteractedLevel() >= 0) Refuse(*piece);
}

void DragHandler::Refuse(Number& piece) {
    piece.Shake();
    Tavel::Genericsystems::GameSounds::Play(Tavel::Genericsystems::SoundEffect::Refusal);
    Tavel::Genericsystems::Heptic::PlayHeptic(Tavel::Genericsystems::HapticPreset::Refusal);
}
