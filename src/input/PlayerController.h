#pragma once
// The player's hub for the level: money, rays and dragging hang off it.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

/// The player of the current level.
class PlayerController : public orbisk::Component {
public:
    /// The player controller of the current level.
    static inline orbisk::Ref<PlayerController> instance;

    /// Registers this player controller during the level wiring.
    void Init() { instance = this; }
};
