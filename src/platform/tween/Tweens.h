#pragma once
// The tween service: timed changes of a position, rotation, scale, colour or
// opacity from wherever it is now to a target value.
//
// Almost all motion in the game is a tween: a piece flying to its slot, a
// bump in scale on a merge, a label fading out. A tween is bound to its
// target object; once that object is destroyed the tween ends quietly, with
// no write and no completion call, so nobody has to kill tweens before
// destroying what they move. Start values are read when a tween actually
// starts (after its delay), so a tween queued behind another one starts from
// where the first left the object. Tweens on the same property all run; the
// one started later writes last and wins for that frame.
//
// The engine calls Update once per frame, after delayed calls and before
// late updates; a tween started earlier in the frame already moves in it.
// Completion callbacks run inside Update, right after their tween landed on
// its end value; tweens they start begin on the next Update.
// Slots are pooled: once the pool has grown to the game's busiest moment,
// neither starting nor updating tweens allocates.

#include "platform/events/Callback.h"
#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/object/Object.h"
#include "platform/object/SlotPool.h"
#include "platform/tween/Ease.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orbisk {

class AlphaTarget;
class Clock;
class ColorTarget;
class Material;
class SceneObject;
class Transform;
class Tweens;

/// Bytes of function object a tween keeps in place for its completion (a lambda capturing a few pointers).
inline constexpr std::size_t kTweenInlineCapacity = 3 * sizeof(void*);

/// Function objects a tween can keep for its completion without allocating.
template<class F>
concept InlineTweenCompletion = std::is_trivially_copyable_v<F> && std::is_invocable_v<F&> &&
                                    sizeof(F) <= kTweenInlineCapacity
                                && alignof(F) <= alignof(std::max_align_t);

// Transform tweens are written both as "tween this transform" and as "tween
// this object"; this lets one signature take either.
/// The transform a tween moves, named by the transform itself or by its scene object.
class TweenTransform {
public:
    /// Names the transform itself.
    TweenTransform(Transform& transform) : transform_(transform) {}
    /// Names the object's transform.
    TweenTransform(SceneObject& object);

    /// The transform to move.
    Transform& Get() const { return transform_; }

private:
    Transform& transform_;
};

// What a start call hands back: a small value that names one tween by slot
// and generation, so holding on to it after the tween ended is harmless
// (every call on a stale handle does nothing). Its setters return the handle
// so options read as one line at the start call.
/// Names one tween; sets its options fluently, checks and kills it.
class TweenHandle {
public:
    TweenHandle() = default;

    /// Picks the easing curve (OutQuad unless set).
    TweenHandle& SetEase(Ease ease);
    /// Waits `seconds` before starting; only before the tween has started.
    TweenHandle& SetDelay(float seconds);
    /// Calls a member function when the tween completes (not when its target is gone or it is killed).
    TweenHandle& OnComplete(const Callback& callback);
    /// Calls `fn(context)` when the tween completes.
    TweenHandle& OnComplete(void (*fn)(void*), void* context);
    /// Calls a small, trivially copyable function object when the tween completes; unlike a Callback it
    /// cannot tell whether what it captured still exists, so capture only what outlives the tween.
    template<InlineTweenCompletion F>
    TweenHandle& OnComplete(F fn);

    /// True while the tween runs or waits for its delay.
    bool IsActive() const;
    /// Ends the tween; with `complete` it first jumps to its end value and runs its completion.
    void Kill(bool complete = false);

    bool operator==(const TweenHandle&) const = default;

private:
    friend class Tweens;
    TweenHandle(Tweens* owner, std::uint32_t index, std::uint32_t generation)
        : owner_(owner), index_(index), generation_(generation) {}

    Tweens* owner_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

/// Runs every active tween once per frame for the engine.
class Tweens {
public:
    /// A service that reads each frame's time from `clock`.
    explicit Tweens(const Clock& clock);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Transform tweens. A duration of 0 lands on the end value at the next update.

    /// Moves to a world position.
    TweenHandle Move(TweenTransform target, Vec3 to, float duration);
    /// Moves to a local position.
    TweenHandle LocalMove(TweenTransform target, Vec3 to, float duration);
    /// Moves along world Y only; the other axes stay free for other tweens.
    TweenHandle MoveY(TweenTransform target, float toY, float duration);
    // Rotations take Euler degrees or a quaternion; the quaternion forms take
    // only a real Quat, so that `{0, 0, 0}` always means degrees.

    /// Turns to a world rotation in Euler degrees, along the shorter arc.
    TweenHandle Rotate(TweenTransform target, Vec3 toDegrees, float duration);
    /// Turns to a world rotation, along the shorter arc.
    template<std::same_as<Quat> Q>
    TweenHandle Rotate(TweenTransform target, Q to, float duration) {
        return BeginRotation(false, target, to, duration);
    }
    /// Turns to a local rotation in Euler degrees, along the shorter arc.
    TweenHandle LocalRotate(TweenTransform target, Vec3 toDegrees, float duration);
    /// Turns to a local rotation, along the shorter arc.
    template<std::same_as<Quat> Q>
    TweenHandle LocalRotate(TweenTransform target, Q to, float duration) {
        return BeginRotation(true, target, to, duration);
    }
    /// Shakes the local rotation by up to `punchDegrees` around where it is, `vibrato` swings a second
    /// (at least one), fading out and ending exactly where it started; `elasticity` in [0, 1] is how far
    /// each swing goes past the start the other way.
    TweenHandle PunchRotation(TweenTransform target, Vec3 punchDegrees, float duration, int vibrato = 10,
                              float elasticity = 1);
    /// Scales to a local scale.
    TweenHandle Scale(TweenTransform target, Vec3 to, float duration);
    /// Scales to a uniform local scale.
    TweenHandle Scale(TweenTransform target, float to, float duration);
    /// Moves to a local position in `numJumps` hops (at least one) of `jumpPower` up along local Y.
    TweenHandle LocalJump(TweenTransform target, Vec3 endLocalPos, float jumpPower, int numJumps,
                          float duration);

    // Colour and opacity tweens. A material has no life of its own: `owner` (the
    // component or object that draws with it) binds the tween and must own it.

    /// Changes a material colour property.
    TweenHandle Color(Object& owner, Material& material, std::string_view property, orbisk::Color to,
                      float duration);
    /// Changes a component's colour.
    TweenHandle Color(ColorTarget& target, orbisk::Color to, float duration);
    /// Changes a component's opacity.
    TweenHandle Fade(AlphaTarget& target, float to, float duration);
    /// Changes only the alpha of a material colour property.
    TweenHandle Fade(Object& owner, Material& material, std::string_view property, float to, float duration);

    /// Ends one tween (see TweenHandle::Kill); stale handles are ignored.
    void Kill(TweenHandle handle, bool complete = false);
    /// Ends every tween bound to `target`, or to a component of it when it is a scene object; returns how
    /// many.
    int KillAll(const Object& target, bool complete = false);
    /// True while the tween runs or waits for its delay.
    bool IsActive(TweenHandle handle) const;
    /// Tweens running or waiting whose target still exists (for tests and the state dump).
    std::size_t ActiveCount() const;

    /// Frame step: advances every tween by the clock's frame time.
    void Update();

private:
    friend class TweenHandle;
    struct Slot;
    enum class Kind : std::uint8_t;
    using StoredCall = void (*)(void* storage);
    /// A tween's place in update order; stale once its slot's generation moves on.
    struct Entry {
        std::uint32_t index;
        std::uint32_t generation;
    };

    template<class F>
    static void CallStored(void* storage) {
        (*std::launder(static_cast<F*>(storage)))();
    }

    Slot* Find(std::uint32_t index, std::uint32_t generation);
    const Slot* Find(std::uint32_t index, std::uint32_t generation) const;
    bool IsLive(Entry e) const;
    /// Makes room for the completion function object of a tween; null when the handle is stale.
    void* PrepareStoredCall(std::uint32_t index, std::uint32_t generation, StoredCall call);
    TweenHandle Begin(Kind kind, Object& target, Object& host, float duration);
    TweenHandle BeginTransform(Kind kind, Transform& transform, float duration);
    TweenHandle BeginRotation(bool local, TweenTransform target, Quat to, float duration);
    TweenHandle BeginMaterial(Kind kind, Object& owner, Material& material, std::string_view property,
                              float duration);
    void CaptureStart(std::uint32_t index);
    void Step(std::uint32_t index, double dt);
    void Finish(std::uint32_t index);
    void KillSlot(std::uint32_t index, bool complete);
    void Free(std::uint32_t index);
    void DropStaleEntries();

    const Clock& clock_;
    SlotPool<Slot> slots_;
    std::vector<Entry> order_; // start order: later entries write later and win
    bool updating_ = false;
};

template<InlineTweenCompletion F>
TweenHandle& TweenHandle::OnComplete(F fn) {
    if (owner_)
        if (void* storage = owner_->PrepareStoredCall(index_, generation_, &Tweens::CallStored<F>))
            ::new (storage) F(fn);
    return *this;
}

} // namespace orbisk
