// A line's multiplier point (the "X2" disc after its last unlocked slot,
// which snaps to the end of a complete run, or at rest in its home) and its
// payout text point over the middle of the number.

#include "board/Line.h"

#include "board/PlacementPoint.h"
#include "numbers/NumberColors.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include <algorithm>

using orbisk::Vec3;

namespace {

// Where the multiplier point rests: past the default slots, past a bought slot beyond
// them, and where it snaps to past the last piece of a complete run.
constexpr Vec3 kPointPastDefaultSlots{1.85f, 0, 0};
constexpr Vec3 kPointPastOpenedSlot{1.5f, 0, 0};
constexpr Vec3 kPointPastLastPiece{1.75f, 0, 0};
constexpr float kSnapSeconds = 0.4f;
constexpr float kPointReturnSeconds = 0.2f;

void Paint(orbisk::MeshRenderer* renderer, orbisk::Color color) {
    if (renderer) renderer->SetColor(color);
}

} // namespace

bool Line::IsAnyPlacementPointFullAndConnected() {
    const NumberColors* palette = Palette();
    for (const auto& ref : placementPoints) {
        PlacementPoint* p = ref.Get();
        if (!p || !p->IsFull() || !p->haveConnection) continue;
        if (p->GetLevel() != 0) {
            if (palette) Paint(dollarMeshRenderer.Get(), palette->dollarDefault);
            return true;
        }
        break;
    }
    if (palette) Paint(dollarMeshRenderer.Get(), palette->disabled);
    return false;
}

void Line::UpdateMultiplierPointTransform() {
    // A point with a home of its own needs no room made for it.
    if (multiplierPointHome) return UpdateMultiplierPointPos();
    for (std::size_t i = static_cast<std::size_t>(std::max(defaultPlacementPointCount, 0));
         i < placementPoints.size(); ++i) {
        PlacementPoint* p = placementPoints[i].Get();
        if (!p) continue;
        if (!p->CanTakeNumber())
            p->MoveForMultiplierPoint();
        else if (!p->IsFull())
            p->ResetToDefaultPos();
    }
    UpdateMultiplierPointPos();
}

void Line::UpdateMultiplierPointPos() {
    const Vec3 p = CalculateMultiplierPointPos();
    lastPosOfMultiplierRoot = p;
    if (multiplierPointRoot) multiplierPointRoot->SetPosition(p);
}

Vec3 Line::CalculateMultiplierPointPos() const {
    if (const orbisk::Transform* home = multiplierPointHome.Get()) return home->Position();
    Vec3 pos;
    const int base = defaultPlacementPointCount - 1;
    if (base >= 0 && static_cast<std::size_t>(base) < placementPoints.size())
        if (const PlacementPoint* p = placementPoints[static_cast<std::size_t>(base)].Get())
            if (const orbisk::Transform* holder = p->GetNumberParent())
                pos = holder->Position() + kPointPastDefaultSlots;
    for (std::size_t i = static_cast<std::size_t>(std::max(defaultPlacementPointCount, 0));
         i < placementPoints.size(); ++i)
        if (const PlacementPoint* p = placementPoints[i].Get(); p && p->CanTakeNumber())
            if (const orbisk::Transform* holder = p->GetNumberParent())
                pos = holder->Position() + kPointPastOpenedSlot;
    return pos;
}

void Line::CheckMultiplierColor() {
    const NumberColors* palette = Palette();
    orbisk::MeshRenderer* renderer = multiplierMeshRenderer.Get();
    if (!renderer) return;
    if (IsAllUnlockedPointsFull()) {
        if (palette) Paint(renderer, palette->multiplierDefault);
        if (GetConnectedCount() >= defaultPlacementPointCount && !multiplierPointHome)
            MoveSnapMultiplierRoot();
        return;
    }
    if (palette) Paint(renderer, palette->disabled);
    if (multiplierPointHome) return;
    moveSnapMultiplierCorRef.Stop();
    const Vec3 d = lastPosOfMultiplierRoot;
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f || !multiplierPointRoot) return;
    GetEngine().GetTweens().Move(*multiplierPointRoot.Object(), lastPosOfMultiplierRoot, kPointReturnSeconds);
}

void Line::MoveSnapMultiplierRoot() {
    moveSnapMultiplierCorRef.Stop();
    if (isStart) moveSnapMultiplierCorRef = StartRoutine(SnapMultiplierRoot());
}

orbisk::Routine Line::SnapMultiplierRoot() {
    if (!multiplierPointRoot) co_return;
    const Vec3 start = multiplierPointRoot->Position();
    float elapsed = 0;
    orbisk::Ref<PlacementPoint> target = GetLastFullPlacementPoint();
    for (;;) {
        if (elapsed >= kSnapSeconds || !target || !multiplierPointRoot) break;
        const float t = std::clamp(elapsed / kSnapSeconds, 0.0f, 1.0f);
        const Vec3 goal = target->GetTransform().Position() + kPointPastLastPiece;
        multiplierPointRoot->SetPosition(start + (goal - start) * t);
        elapsed += GetEngine().GetClock().DeltaTime();
        co_await orbisk::EndOfFrame{};
    }
    moveSnapMultiplierCorRef = {};
}

void Line::UpdatePositionOfFloatingTextSpawn() {
    PlacementPoint* first = placementPoints.empty() ? nullptr : placementPoints[0].Get();
    if (!first || !floatingTextSpawnPoint) return;
    const Vec3 origin = first->GetTransform().Position();
    Vec3 p = origin;
    if (IsAnyPlacementPointFull())
        for (std::size_t k = 1; k < placementPoints.size(); ++k) {
            PlacementPoint* s = placementPoints[k].Get();
            if (!s || !s->IsFull()) break;
            p = origin + (s->GetTransform().Position() - origin) * 0.5f;
        }
    // Only the x follows the number: the point keeps the height and the lane across the row it was given.
    const Vec3 current = floatingTextSpawnPoint->Position();
    floatingTextSpawnPoint->SetPosition({p.x, current.y, current.z});
}
