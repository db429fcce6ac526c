#pragma once
// Creates and destroys the number pieces of the level.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

/// Maker of number pieces.
class NumberManager : public orbisk::Component {
public:
    /// The number manager of the current level.
    static inline orbisk::Ref<NumberManager> instance;

    /// Registers this number manager during the level wiring.
    void Init() { instance = this; }
};
