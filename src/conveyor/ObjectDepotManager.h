#pragma once
// The depot cycle: one cart drives in to the loading place; when it is full
// and leaves, the next one is made at the start and drives in.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/TransformRef.h"

class ConveyorObjectSpawer;

/// Makes the depot carts and sends them in.
class ObjectDepotManager : public orbisk::Component {
public:
    /// The depot manager of the current level.
    static inline orbisk::Ref<ObjectDepotManager> instance;

    // Authored places: where a cart is made, where it loads, where it leaves to.
    orbisk::TransformRef start;
    orbisk::TransformRef target;
    orbisk::TransformRef exit;
    /// The depot template (a pool of carts).
    orbisk::Ref<orbisk::ObjectPool> objectDepot;
    /// The spawner that feeds the line the carts empty (none: the line is never full).
    orbisk::Ref<ConveyorObjectSpawer> spawner;

    /// Registers the manager and sends the first cart in.
    void Init();
    /// A new cart at `start`, driving to `target`.
    void SpawnNewDepot();
    /// True while the line holds all the objects its spawner may have about: no new one comes
    /// until some go.
    bool LineIsFull() const;
    /// Carts sent in so far (for the state dump).
    int DepotsMade() const { return depotsMade_; }

private:
    int depotsMade_ = 0;
};
