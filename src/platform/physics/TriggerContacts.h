#pragma once
// Who is inside which trigger volume, and the notices when that changes.
//
// After each fixed step every trigger volume is compared with the shape of
// every rigid body whose collision mask takes the trigger's layer. A pair
// that begins to overlap sends OnTriggerEnter, one that stops sends
// OnTriggerExit, to the components of both objects (the volume's first).
// Notices go out in a fixed order, by when the trigger and then the body's
// collider joined the world, so runs repeat exactly. A collider that leaves
// the world (destroyed, disabled, its object put away) is dropped from every
// pair without a notice: a box destroyed inside a volume never "leaves" it,
// and whoever listed it must cope with the stale entry.

#include "platform/object/Object.h"
#include "platform/physics/Aabb.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orbisk {

class BoxCollider;
class Scene;

/// The overlapping trigger/body pairs and their enter and leave notices.
class TriggerContacts {
public:
    TriggerContacts();

    /// Finds the pairs of this step among `colliders` (in the order they joined) and sends the changes.
    void Update(std::span<BoxCollider* const> colliders, Scene& scene);
    /// Drops every pair of `collider`, without notices.
    void Forget(const BoxCollider& collider);
    /// Pairs overlapping after the last step.
    std::size_t PairCount() const { return pairs_.size(); }

private:
    struct Pair {
        BoxCollider* trigger;
        BoxCollider* other;
        std::uint64_t triggerSerial;
        std::uint64_t otherSerial;
    };
    struct Notice {
        Ref<BoxCollider> trigger;
        Ref<BoxCollider> other;
        bool entered;
    };

    void FindPairs(std::span<BoxCollider* const> colliders);
    void Compare();
    void Send(Scene& scene);

    std::vector<Pair> pairs_;
    std::vector<Pair> next_;
    std::vector<Notice> notices_;
    std::vector<BoxCollider*> triggers_;
    std::vector<BoxCollider*> shapes_;
    std::vector<Aabb> shapeBounds_;
};

} // namespace orbisk
