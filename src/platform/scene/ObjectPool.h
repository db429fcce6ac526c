#pragma once
// Reused copies of one template. Things a level makes and throws away all
// the time (a crate on a belt, a cart that drives off) come from a pool:
// taking one wakes a copy put away earlier, or builds a new one when none
// waits; giving it back puts it away, inactive, under the pool. For the game
// that is still creation and destruction: a taken copy starts as a fresh one
// (its components' OnEnable resets them), a given-back one drops out of the
// physics world, its tweens, delayed calls and routines end, and it is gone
// until taken again. Once the pool has grown to the level's busiest moment,
// neither taking nor giving allocates; a level that knows that moment fills
// the pool up front, so that play never has to grow it.

#include "platform/math/Vec3.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

#include <cstddef>
#include <vector>

namespace orbisk {

class ObjectPool;

/// Marks an object that a pool made, so releasing it gives it back there.
class Pooled : public Component {
public:
    /// The pool that made the object (empty once that pool is gone).
    Ref<ObjectPool> pool;
    /// True while the object waits in its pool.
    bool IsPutAway() const { return putAway_; }

private:
    friend class ObjectPool;
    bool putAway_ = false;
};

/// A pool of copies of `prefab`, kept under the pool's own object.
class ObjectPool : public Component {
public:
    /// What the pool makes copies of.
    Template prefab;

    /// A copy at world position `position` with no rotation: one put away before, or a new one.
    SceneObject& Take(Vec3 position);
    /// Puts a copy made by this pool away.
    void Give(SceneObject& object);
    /// Makes copies until `count` wait; they wake (OnCreate, OnEnable) only when taken.
    void Fill(std::size_t count);
    /// Gives `object` back to the pool that made it, or destroys it when no pool did.
    static void Release(SceneObject& object);

    /// Copies in use.
    std::size_t LiveCount() const { return live_; }
    /// Copies waiting to be taken.
    std::size_t WaitingCount() const { return waiting_.size(); }

private:
    std::vector<Ref<SceneObject>> waiting_;
    std::size_t live_ = 0;
};

} // namespace orbisk
