/*
 * Casts rays from the game camera through the pointer and passes a press or a hold to the object
 * they meet: a SlotLock gets OnPressed, a Draggable gets Interact. Both entry points start with
 * Shoot, which finds nothing while UI lies under the pointer or rays are switched off. If that ray
 * misses, a press searches a small grid around the finger for a lock, and a hold asks the slot
 * under the finger for its piece.
 */
#include "input/RaycastController.h"

#include "board/PlacementPoint.h"
#include "board/SlotLock.h"
#include "input/Draggable.h"
#include "numbers/Number.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"

namespace {
// The least touch target, in points, as phone guidelines give it: a square of this side
// around a button's centre presses it.
constexpr float kTouchTargetPoints = 44.0f;
// Where a press looks beside the finger, nearest first, in quarters of the touch target: a grid
// this fine finds any button whose drawn box is at least a quarter of the target across.
constexpr int kProbeSteps = 2;
} // namespace

// With no camera the screen point is ignored: the ray falls from height 100 onto x = 0, z = 0.
orbisk::Ray CameraRay(const orbisk::Camera* camera, orbisk::Vec2 screen) {
    if (camera) return camera->ScreenPointToRay(screen);
    return orbisk::Ray{{0, 100, 0}, {0, -1, 0}};
}

bool RaycastController::MouseOverUI() {
    return orbisk::IsPointerOverUi(GetScene(), GetEngine().GetInput().PointerPosition(), canvases_);
}

bool RaycastController::OverModalPanel() {
    return orbisk::IsPointerOverModal(GetScene(), GetEngine().GetInput().PointerPosition(), canvases_);
}

bool RaycastController::OverButton() {
    return orbisk::IsPointerOnButton(GetScene(), GetEngine().GetInput().PointerPosition(), buttons_);
}

orbisk::SceneObject* RaycastController::Shoot() { return Shoot(layerMask); }

orbisk::SceneObject* RaycastController::Shoot(std::uint32_t layers) {
    if (MouseOverUI() || !canUseRay) return nullptr;
    ray = CameraRay(camera.Get(), GetEngine().GetInput().PointerPosition());
    auto hit = GetScene().Physics().Raycast(ray, kRayLength, layers);
    return hit ? &hit->collider->Owner() : nullptr;
}

// Goes by the piece the slot records, not by where that piece's collider is now. A zero slotMask
// switches this path off.
Draggable* RaycastController::PieceOfSlotUnderFinger() {
    orbisk::SceneObject* hit = slotMask != 0 ? Shoot(slotMask) : nullptr;
    PlacementPoint* slot = hit ? hit->GetComponent<PlacementPoint>() : nullptr;
    Number* piece = slot ? slot->GetCurrentNumber() : nullptr;
    return piece ? piece->GetDraggable() : nullptr;
}

orbisk::SceneObject* RaycastController::LockBesideFinger(const orbisk::SceneObject* slotUnderFinger) {
    if (lockMask == 0 || !canUseRay) return nullptr;
    const orbisk::Screen& screen = GetEngine().GetScreen();
    const orbisk::Vec2 finger = GetEngine().GetInput().PointerPosition();
    // One grid step is 44 / (2 * 2) = 11 points, or 33 pixels at 3 pixels per point, so two steps
    // reach 22 points to each side.
    const float step = kTouchTargetPoints * screen.PixelsPerPoint() / (2.0f * kProbeSteps);
    orbisk::SceneObject* best = nullptr;
    int bestDistance = 0;
    for (int dy = -kProbeSteps; dy <= kProbeSteps; ++dy)
        for (int dx = -kProbeSteps; dx <= kProbeSteps; ++dx) {
            const int distance = dx * dx + dy * dy;
            // Distances are squared grid steps. The centre is left out because ShootRayForUnlock
            // has already cast a ray there, and a probe that cannot beat the best skips its
            // raycast; on a tie the first one found stays.
            if (distance == 0 || (best && distance >= bestDistance)) continue;
            const orbisk::Vec2 at{finger.x + static_cast<float>(dx) * step,
                                  finger.y + static_cast<float>(dy) * step};
            if (orbisk::IsPointerOverUi(GetScene(), at, canvases_)) continue;
            auto hit = GetScene().Physics().Raycast(CameraRay(camera.Get(), at), kRayLength, lockMask);
            if (!hit) continue;
            orbisk::SceneObject& lock = hit->collider->Owner();
            const orbisk::Transform* slot = lock.GetTransform().Parent();
            // A slot's own lock is a direct child of the slot object, so a lock with another
            // parent or none is passed over.
            if (slotUnderFinger && (!slot || &slot->Object() != slotUnderFinger)) continue;
            best = &lock;
            bestDistance = distance;
        }
    return best;
}

void RaycastController::ShootRayForUnlock() {
    orbisk::SceneObject* hit = Shoot();
    // A press on a piece or on a button is theirs; only a press on nothing looks beside it.
    if (!hit && !MouseOverUI()) hit = LockBesideFinger(slotMask != 0 ? Shoot(slotMask) : nullptr);
    if (!hit) return;
    if (SlotLock* lock = hit->GetComponent<SlotLock>()) lock->OnPressed();
}

void RaycastController::ShootRayForDrag() {
    orbisk::SceneObject* hit = Shoot();
    if (!hit) {
        if (Draggable* arriving = PieceOfSlotUnderFinger()) arriving->Interact();
        return;
    }
    // Interact may lead to the object's removal, so this Ref is tested before the raw pointer is
    // used again.
    orbisk::Ref<orbisk::SceneObject> target(hit);
    if (Draggable* handle = hit->GetComponent<Draggable>()) handle->Interact();
    if (!target) return;
    if (SlotLock* lock = hit->GetComponent<SlotLock>()) lock->OnPressed();
}

std::span<const orbisk::Operation> RaycastController::Operations() const {
    // Static, because the returned span only points at this table.
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&RaycastController::SetCanUseRay>("SetCanUseRay"),
        orbisk::Op<&RaycastController::SetCantUseRay>("SetCantUseRay"),
    };
    return ops;
}
