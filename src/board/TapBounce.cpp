/*
 * Two chained tweens make one bounce: Play starts the way out, and its completion calls Grown,
 * which starts the way back and gives that tween the caller's callback. The fields carry target,
 * motion and rest from one to the other.
 */
#include "board/TapBounce.h"

#include "board/LineManager.h"
#include "platform/tween/Tweens.h"

namespace {

orbisk::TweenHandle Start(orbisk::Tweens& tweens, orbisk::SceneObject& target, TapBounce::Motion motion,
                          orbisk::Vec3 to, float duration) {
    if (motion == TapBounce::Motion::Scale) return tweens.Scale(target, to, duration);
    return tweens.LocalMove(target, to, duration);
}

} // namespace

void TapBounce::Play(orbisk::Tweens& tweens, const orbisk::TransformRef& target, Motion motion,
                     orbisk::Vec3 peak, orbisk::Vec3 rest, const orbisk::Callback& done) {
    // Left running, the old way out would still complete into Grown and start a second way back
    // with the new bounce's fields.
    running_.Kill();
    tweens_ = &tweens;
    target_ = target;
    motion_ = motion;
    rest_ = rest;
    done_ = done;
    orbisk::SceneObject* object = target.Object();
    if (!object) {
        done_();
        return;
    }
    // At a tap duration of 0.5 s this takes about 0.17 s.
    running_ = Start(tweens, *object, motion, peak, LineManager::CurrentTapDuration() * kGrowShare)
                   .OnComplete(&TapBounce::Grown, this);
}

void TapBounce::Grown(void* self) {
    TapBounce& bounce = *static_cast<TapBounce*>(self);
    orbisk::SceneObject* object = bounce.target_.Object();
    if (!object) {
        bounce.done_();
        return;
    }
    // The way back reads the tap duration again: a speed change mid-bounce shows at once.
    bounce.running_ =
        Start(*bounce.tweens_, *object, bounce.motion_, bounce.rest_, LineManager::CurrentTapDuration())
            .OnComplete(bounce.done_);
}
