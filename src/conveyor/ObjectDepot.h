#pragma once
// A cart that collects the production line's objects. It drives in to its
// loading place, counts what lands in it up to `maxCount`, waits a moment,
// then drives out with its load and is gone, while the next cart drives in.
// Objects that land while it drives in ride along, and count towards its
// load once it stands at its place: they take up room in it like any other.
// Once it is full it ignores newcomers, which keep riding the belt.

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
    void OnTriggerEnter(orbisk::SceneObject& other) override;

private:
    orbisk::TweenHandle DriveTo(const orbisk::Transform& place);
    /// At the loading place: what it brought along counts, and counting starts.
    void Arrived();
    /// Loaded: wait a moment, then drive out.
    void Depart();
    void Left();

    int currentCount = 0;
    bool canTake = false;
    bool leaving_ = false;
    bool waiting_ = false;
};
