#pragma once
// Merges two equal tray pieces: both retire with a short swell, a piece of
// the next level takes the ground piece's slot, and a burst plays above it.

#include "platform/events/CallbackList.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

class Number;

/// Merger of equal pieces.
class MergeHandler : public orbisk::Component {
public:
    /// The merge handler of the current level.
    static inline orbisk::Ref<MergeHandler> instance;

    /// Template of the burst played where the new piece appears.
    orbisk::Template mergeParticle;
    /// Told of every merge that made a piece; the lasting record counts them (core/PlayRecord).
    orbisk::CallbackList onMerged;

    /// Registers this handler during the level wiring.
    void Init() { instance = this; }
    /// Merges the carried piece (already back in its own slot) with the tray piece it was dropped on.
    void Merge(Number* numberOnHand, Number* numberOnGround);
};
