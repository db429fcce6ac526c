#pragma once
// The depot cycle: one cart drives in to the loading place; when it is full
// and leaves, the next one is made at the start and drives in.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/TransformRef.h"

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

    /// Registers the manager and sends the first cart in.
    void Init();
    /// A new cart at `start`, driving to `target`.
    void SpawnNewDepot();
    /// Carts sent in so far (for the state dump).
    int DepotsMade() const { return depotsMade_; }

private:
    int depotsMade_ = 0;
};
