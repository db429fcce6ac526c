#pragma once
// How long a tap bounce plays. The tap speed lives with the economy; the
// board only needs the resulting duration, through this face.

#include "platform/scene/Component.h"

/// Source of the tap duration.
class TapTiming : public orbisk::Component {
public:
    /// Half a second when a level has no tap timing.
    static constexpr float kDefaultTapDuration = 0.5f;

    /// Tap duration in seconds.
    virtual float GetClickSpeed() const = 0;
};
