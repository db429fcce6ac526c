/*
 * Registers the level's player, allows its rays and prepares dragging, skipping whichever part is
 * unset.
 */
#include "input/PlayerController.h"

#include "input/DragHandler.h"
#include "input/RaycastController.h"

void PlayerController::Init() {
    instance = this;
    if (RaycastController* rays = raycastController.Get()) rays->canUseRay = true;
    if (DragHandler* drag = dragHandler.Get()) drag->Init();
}
