#pragma once
// The board's handle on the global pulse: a tap bounce holds the pulse at
// phase zero while it plays. The pulse itself is part of the economy; the
// level builder hands each slot this face of it.

#include "platform/scene/Component.h"

/// Stops and restarts the pulse.
class PulseControl : public orbisk::Component {
public:
    /// Stops the pulse at phase zero.
    virtual void StopTimer() = 0;
    /// Lets the pulse run on from where it stands.
    virtual void ReEnableTimer() = 0;
};
