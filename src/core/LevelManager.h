#pragma once
// Base of every level's manager. A level is one template instantiated by the
// game manager; its level manager is the entry point that wires the level's
// parts together once it exists.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

/// The manager of the current level.
class LevelManager : public orbisk::Component {
public:
    /// The level manager of the current level; empty while none exists.
    static inline orbisk::Ref<LevelManager> instance;

    /// Called once by the game manager, right after the level was created.
    virtual void InitLevel();
    void OnDestroy() override;
};
