/*
 * Returns entering conveyor objects to their pool; anything without a ConveyorObject component is
 * left alone.
 */
#include "conveyor/ConveyorObjectDestroyer.h"

#include "conveyor/ConveyorObject.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/SceneObject.h"

void ConveyorObjectDestroyer::OnTriggerEnter(orbisk::SceneObject& other) {
    if (other.GetComponent<ConveyorObject>()) orbisk::ObjectPool::Release(other);
}
