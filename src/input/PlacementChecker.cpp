/*
 * Casts a ray from this object, away from the camera, and turns the slot it hits into a verdict
 * that the drag handler reads at release. The verdict is a target point, a merge target, a level
 * and a relocate flag, replaced together on every check so that no part of an older hover
 * survives.
 */
#include "input/PlacementChecker.h"

#include "board/Line.h"
#include "board/PlacementPoint.h"
#include "numbers/Number.h"
#include "numbers/NumberManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

void PlacementChecker::Verdict(PlacementPoint* point, Number* merge, int level, bool relocate) {
    lastHoveredPoint = point;
    mergeTarget = merge;
    lastLevel = level;
    Relocate = relocate;
}

namespace {
// The effects of pointing at a full line slot: the pieces part and light up.
void ShowInsertPoint(PlacementPoint& slot, Number& hovered) {
    hovered.LerpMeshToRight();
    if (PlacementPoint* left = slot.GetNeighbourL(); left && left->IsFull())
        if (Number* leftPiece = left->GetCurrentNumber()) leftPiece->LerpMeshToLeft();
    slot.PlayPunchRotate();
    hovered.RevealLight();
}
} // namespace

void PlacementChecker::CheckForPlacement(const Number* currentNumber) {
    const orbisk::Vec3 from = GetTransform().Position();
    orbisk::Vec3 d;
    if (const orbisk::Camera* cam = camera.Get()) {
        const orbisk::Vec3 delta = from - cam->GetTransform().Position();
        if (Length(delta) > 1e-5f) d = Normalized(delta);
    }
    tempdirection = d;
    auto hit = GetScene().Physics().Raycast({from, d}, kRayLength, layerMask);
    PlacementPoint* slot = hit ? hit->collider->Owner().GetComponent<PlacementPoint>() : nullptr;
    // Level -1 tells the drop that no piece was touched, so the carried piece goes home without
    // the signs of a refusal.
    if (!slot || !slot->CanTakeNumber()) return Verdict(nullptr, nullptr, -1, false);
    if (!slot->IsFull()) {
        slot->RevealHoverObject();
        return Verdict(slot, nullptr, -1, false);
    }
    Number* held = slot->GetCurrentNumber();
    const int level = held ? held->GetLevel() : -1;
    const int top = NumberManager::instance ? NumberManager::instance->GetMaxNumberCount() - 1 : 0;
    // Merging needs equal levels below the top one, on a table slot. With a maximum count of 10,
    // top is 9: two pieces of level 8 merge, two of level 9 do not. An equal piece on a line falls
    // through to the insert case.
    if (held && currentNumber && level == currentNumber->GetLevel() && level < top &&
        slot->GetPointType() == PlacementPointType::table) {
        held->RevealLight();
        return Verdict(nullptr, held, level, false);
    }
    if (Line* line = slot->GetOwnerLine()) {
        if (held) ShowInsertPoint(*slot, *held);
        if (!line->IsAllFull()) return Verdict(slot, nullptr, level, true);
        // No target but a real level: the drop handler takes this pair as a refusal.
        return Verdict(nullptr, nullptr, level, false);
    }
    slot->PlayPunchRotate();
    if (held) held->RevealLight();
    Verdict(nullptr, nullptr, level, false);
}
