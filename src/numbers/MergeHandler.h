#pragma once
// Merges two equal tray pieces into one of the next level.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

/// Merger of equal pieces.
class MergeHandler : public orbisk::Component {
public:
    /// The merge handler of the current level.
    static inline orbisk::Ref<MergeHandler> instance;

    /// Registers this merge handler during the level wiring.
    void Init() { instance = this; }
};
