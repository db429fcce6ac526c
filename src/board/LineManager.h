#pragma once
// The registry of the board's lines; it runs the board refresh after every slot change.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

/// Registry of the level's lines.
class LineManager : public orbisk::Component {
public:
    /// The line registry of the current level.
    static inline orbisk::Ref<LineManager> instance;

    /// Registers this line registry during the level wiring.
    void Init() { instance = this; }
};
