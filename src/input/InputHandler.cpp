/*
 * Times a press with two shared values: tempVal counts the seconds held, and ispressing says
 * whether the count still runs. The press itself chooses the hold time, which is why the slot test
 * comes before the counting.
 */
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

void InputHandler::OnUpdate() {
    const orbisk::Input& input = GetEngine().GetInput();
    if (input.PointerWentDown()) {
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
            // The drop reads the current draggable, so it has to run before that is cleared.
            drag->CheckForPlacementPoint();
            drag->DisableDrag();
            drag->ClearDragable();
        }
    }
    if (ispressing) {
        tempVal += GetEngine().GetClock().DeltaTime();
        if (tempVal > waitTime) {
            // Ending the count here limits a press to one pick-up ray. At 60 frames a second a
            // 0.125 s hold passes on the eighth frame (0.133 s).
            ispressing = false;
            if (RaycastController* rays = raycastController.Get()) rays->ShootRayForDrag();
        }
    }
}
