#pragma once
// The drag handle on each piece: what the pick-up ray finds, and the part
// of the piece that follows the finger while it is carried.

#include "platform/object/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

class Number;

/// Drag handle of one piece.
class Draggable : public orbisk::Component {
public:
    orbisk::TransformRef root;
    orbisk::Ref<orbisk::BoxCollider> collider;
    orbisk::Ref<Number> number;
    /// The tray slot the piece was made in; none for merged or restored pieces.
    orbisk::TransformRef startPoint;

    orbisk::Transform* GetRoot() const { return root.Get(); }
    Number* GetNumber() const { return number.Get(); }
    void SetStartPoint(orbisk::Transform* transform) {
        startPoint = transform ? orbisk::TransformRef(*transform) : nullptr;
    }
    /// Picked up: the slot lets go, the piece detaches, wears its default colour and follows the finger.
    void Interact();
    /// The piece can no longer be picked up.
    void Disable() {
        if (orbisk::BoxCollider* c = collider.Get()) c->SetEnabled(false);
    }
    /// Flies back to the tray slot it was made in.
    void ResetToStartPoint();
    /// Its piece was taken back out of the pool: it can be picked up again and has no tray slot yet.
    void StartAsNew();
};
