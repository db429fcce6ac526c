#include "input/InputHandler.h"

#include "board/LineManager.h"
#include "board/PlacementPoint.h"
#include "input/DragHandler.h"
#include "input/RaycastController.h"
#include "platform/engine/Engine.h"

void InputHandler::CheckPlacement() {
    ray = CameraRay(camera.Get(), GetEngine().GetInput().PointerPosition());
    auto hit = GetScene().Physics().Raycast(ray, RaycastController::kRayLength, layerMask);
    // A press that hits no slot keeps the hold time chosen by an earlier press.
    if (!hit) return;
    if (PlacementPoint* slot = hit->collider->Owner().GetComponent<PlacementPoint>())
        waitTime = slot->GetPointType() == PlacementPointType::table ? 0.0f : kBoardHold;
}

bool InputHandler::PressTakenByUi() {
    if (GetEngine().GetInput().PressClaimed()) return true;
    RaycastController* rays = raycastController.Get();
    // The level's cards run after this handler: asked now, not left to claim the press late.
    return rays && (rays->OverModalPanel() || rays->MouseOverUI() || rays->OverButton());
}

void InputHandler::OnUpdate() {
    const orbisk::Input& input = GetEngine().GetInput();
    if (input.PointerWentDown() && PressTakenByUi()) {
        // A button or an open panel took the press: the board hears nothing of this gesture.
        ispressing = false;
        tempVal = 0;
    } else if (input.PointerWentDown()) {
        ++boardPresses_;
        CheckPlacement();
        ispressing = true;
        tempVal = 0;
        if (RaycastController* rays = raycastController.Get()) rays->ShootRayForUnlock();
        onPress.Invoke();
        if (LineManager* lines = LineManager::instance.Get()) lines->OnClick();
        onPressAfterLines.Invoke();
    }
    if (input.PointerWentUp() || input.TouchCount() > 1) {
        tempVal = 0;
        ispressing = false;
        if (DragHandler* drag = dragHandler.Get()) {
            drag->CheckForPlacementPoint();
            drag->DisableDrag();
            drag->ClearDragable();
        }
    }
    if (ispressing) {
        tempVal += GetEngine().GetClock().DeltaTime();
        if (tempVal > waitTime) {
            ispressing = false;
            // A button that ran after this handler in the press's frame claims the gesture late.
            if (input.PressClaimed()) return;
            if (RaycastController* rays = raycastController.Get()) rays->ShootRayForDrag();
        }
    }
}
