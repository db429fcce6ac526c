#pragma once
// The bounce that a press plays on the board: the piece holders of the
// connected slots, a line's dollar mark, its multiplier disc and label all
// go out to a peak over a third of the tap duration and come back over the
// whole of it. One helper, so every part of the board bounces alike.
// The pulse waits for as long as a bounce lasts (`Seconds`).

#include "platform/events/Callback.h"
#include "platform/math/Vec3.h"
#include "platform/scene/TransformRef.h"
#include "platform/tween/Tweens.h"

/// One running tap bounce of one transform. It lives inside the component that
/// owns the transform: tween completions run only while their target lives, and
/// the target is destroyed with its owner, so no completion outlives this helper.
class TapBounce {
public:
    enum class Motion { Scale, LocalMove };

    /// How long a bounce plays at tap duration `tapDuration`: the way out and the way back.
    static constexpr float Seconds(float tapDuration) { return tapDuration * (1.0f + kGrowShare); }

    /// Starts the bounce: `target` goes to `peak` over a third of the tap duration, then back
    /// to `rest` over the whole tap duration, and `done` runs. Without a target `done` runs at once.
    /// A bounce still playing is dropped (its `done` does not run) and the new one starts from where
    /// the target is.
    void Play(orbisk::Tweens& tweens, const orbisk::TransformRef& target, Motion motion, orbisk::Vec3 peak,
              orbisk::Vec3 rest, const orbisk::Callback& done);

private:
    static constexpr float kGrowShare = 1.0f / 3.0f;

    static void Grown(void* self);

    orbisk::Tweens* tweens_ = nullptr;
    orbisk::TransformRef target_;
    Motion motion_ = Motion::Scale;
    orbisk::Vec3 rest_;
    orbisk::Callback done_;
    orbisk::TweenHandle running_;
};
