#pragma once
// The end of the line: a trigger volume that removes every conveyor object
// that reaches it, so nothing falls or rides on forever.

#include "platform/scene/Component.h"

/// Removes the conveyor objects that enter its volume.
class ConveyorObjectDestroyer : public orbisk::Component {
public:
    void OnTriggerEnter(orbisk::SceneObject& other) override;
};
