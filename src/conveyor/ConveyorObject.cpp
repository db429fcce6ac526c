/*
 * Enabling raises the life count, so entries noted earlier stop matching.
 */
#include "conveyor/ConveyorObject.h"

void ConveyorObject::OnEnable() {
    ++life_;
    if (orbisk::RigidBody* body = rb.Get()) body->velocity = {};
}
