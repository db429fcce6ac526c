#pragma once
// The board's handle on the global pulse: a tap, which hurries the pulse's
// next beat. The pulse waits where it stands while the tap's bounce plays,
// and as the bounce ends it skips one beat ahead: the lines are paid that
// beat, and the pulse swings on from the same point. The pulse itself is
// part of the economy; the level builder hands the line registry this face.

#include "platform/scene/Component.h"

/// Takes the board's taps.
class PulseControl : public orbisk::Component {
public:
    /// A tap whose bounce lasts `bounceSeconds`. With no bounce playing it starts one now; during one it
    /// is kept and starts the next as the running one ends (one kept at most, a further tap adds
    /// nothing). Each bounce it starts plays on the board through `LineManager::PlayTapBounce`.
    virtual void Tap(float bounceSeconds) = 0;
};
