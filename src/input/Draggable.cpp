/*
 * Passes a picked-up piece to the drag handler, flies a piece back to its tray slot, and resets
 * the handle when its piece is used again.
 */
#include "input/Draggable.h"

#include "effects/GameSounds.h"
#include "input/DragHandler.h"
#include "numbers/Number.h"
#include "platform/engine/Engine.h"

void Draggable::Interact() {
    DragHandler* handler = DragHandler::instance.Get();
    if (!handler) return;
    handler->SetDragable(this);
    handler->EnableDrag();
    GetTransform().SetParent(nullptr, true);
    if (Number* n = number.Get()) n->ResetToDefaultColor();
    Tavel::Genericsystems::GameSounds::Play(Tavel::Genericsystems::SoundEffect::PickUp);
}

void Draggable::ResetToStartPoint() {
    orbisk::Transform* target = startPoint.Get();
    if (!target || !root) return;
    orbisk::Tweens& tweens = GetEngine().GetTweens();
    tweens.Move(*root.Object(), target->Position(), 0.25f);
    tweens.Rotate(*root.Object(), orbisk::Vec3::Zero(), 0.25f);
}

void Draggable::StartAsNew() {
    root.Renew();
    collider.Renew();
    number.Renew();
    startPoint = nullptr;
    // Disable may have switched the collider off during the earlier use, and the pick-up ray could
    // then not find the piece.
    if (orbisk::BoxCollider* c = collider.Get()) c->SetEnabled(true);
}
