#pragma once
// A cart that collects the production line's objects. It drives in to its
// loading place, counts what lands in it up to `maxCount`, waits a moment,
// then drives out with its load and is gone, while the next cart drives in.
// Objects that land while it drives in ride along, and count towards its
// load once it stands at its place: they take up room in it like any other.
// Once it is full, or about to leave, it ignores newcomers, which keep
// riding the belt.
//
// A cart never waits for an object that cannot come. When the line holds
// all the objects it may (the spawner makes no more until some go) and
// none has reached the cart for a few seconds, whatever still holds them
// back will not let go by itself: a heap in the cart that lets nothing more
// into it, a queue pressed against it. The cart then leaves with what it
// has, which frees the line.

#include "platform/scene/Component.h"
#include "platform/tween/Tweens.h"

class ConveyorObject;

/// One depot cart.
class ObjectDepot : public orbisk::Component {
public:
    /// Objects per load (authored).
    int maxCount = 6;

    int CurrentCount() const { return currentCount; }
    /// True while the cart stands at its loading place and counts arrivals.
    bool CanTake() const { return canTake; }
    /// Where the cart is in its cycle.
    enum class State { in, loading, waiting, out };
    State GetState() const;

    /// Takes an object that landed in the cart.
    void Add(ConveyorObject& object);
    /// Drives to the loading place; counting starts on arrival.
    void MoveToTarget();
    /// Drives away with the load; the cart and its load are removed on arrival.
    void MoveToExit();
    /// Half a second after the last object: drive out, and call the next cart in.
    void ExitMovement();

    // A cart taken from its pool starts empty, not counting.
    void OnEnable() override;
    // A loading cart that waits in vain leaves.
    void OnUpdate() override;
    void OnTriggerEnter(orbisk::SceneObject& other) override;

private:
    orbisk::TweenHandle DriveTo(const orbisk::Transform& place);
    /// At the loading place: what it brought along counts, and counting starts.
    void Arrived();
    /// Loaded: wait a moment, then drive out.
    void Depart();
    void Left();

    int currentCount = 0;
    /// Game time of the last object counted (or of the arrival).
    double lastCounted_ = 0;
    bool canTake = false;
    bool leaving_ = false;
    bool waiting_ = false;
};
