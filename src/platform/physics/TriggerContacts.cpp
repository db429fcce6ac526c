/*
 * Update rebuilds the overlaps into next_, merges them with the previous step's pairs_ to get the
 * notices, then swaps the two lists and sends. The swap comes before the sending, so a Forget call
 * made from a hook edits the list that the next Compare will read as old. Both lists have to stay
 * sorted by trigger serial and then by the other serial, an order that comes from the span given
 * to Update.
 */
#include "platform/physics/TriggerContacts.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace orbisk {

namespace {
// Room for the busiest scene the game makes (a few hundred boxes) before any vector grows.
constexpr std::size_t kExpectedPairs = 512;

// The trigger serial decides first: (1, 9) comes before (2, 3), which comes before (2, 5).
bool Before(std::uint64_t t1, std::uint64_t o1, std::uint64_t t2, std::uint64_t o2) {
    return t1 < t2 || (t1 == t2 && o1 < o2);
}
} // namespace

TriggerContacts::TriggerContacts() {
    pairs_.reserve(kExpectedPairs);
    next_.reserve(kExpectedPairs);
    notices_.reserve(kExpectedPairs);
    triggers_.reserve(64);
    shapes_.reserve(kExpectedPairs);
    shapeBounds_.reserve(kExpectedPairs);
}

void TriggerContacts::Update(std::span<BoxCollider* const> colliders, Scene& scene) {
    FindPairs(colliders);
    Compare();
    pairs_.swap(next_);
    Send(scene);
}

void TriggerContacts::FindPairs(std::span<BoxCollider* const> colliders) {
    triggers_.clear();
    shapes_.clear();
    shapeBounds_.clear();
    for (BoxCollider* c : colliders) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->isTrigger) {
            triggers_.push_back(c);
        } else if (c->Body()) {
            shapes_.push_back(c);
            // Measured once per shape rather than once per trigger; shapes_ and shapeBounds_ share
            // their indices.
            shapeBounds_.push_back(WorldBounds(*c));
        }
    }
    // Colliders are listed in the order they joined, so the pairs come out sorted.
    next_.clear();
    for (BoxCollider* t : triggers_) {
        const Aabb volume = WorldBounds(*t);
        for (std::size_t i = 0; i < shapes_.size(); ++i) {
            BoxCollider* s = shapes_[i];
            if (&s->Owner() == &t->Owner() || !(t->LayerBit() & s->Body()->collisionMask)) continue;
            // The serials are copied so that Compare can order old pairs without reading the
            // colliders.
            if (Overlaps(volume, shapeBounds_[i])) next_.push_back({t, s, t->serial_, s->serial_});
        }
    }
}

void TriggerContacts::Compare() {
    // Both lists are sorted by (trigger, other): one merge finds who came and who went.
    notices_.clear();
    std::size_t i = 0, j = 0;
    // With old pairs (1,4), (2,3) and new pairs (1,4), (1,6), the first two match, (1,6) becomes
    // an enter notice, and (2,3) becomes a leave notice once the new list has run out.
    while (i < pairs_.size() || j < next_.size()) {
        const bool takeOld =
            j == next_.size() || (i < pairs_.size() && Before(pairs_[i].triggerSerial, pairs_[i].otherSerial,
                                                              next_[j].triggerSerial, next_[j].otherSerial));
        const bool same = i < pairs_.size() && j < next_.size() &&
                          pairs_[i].triggerSerial == next_[j].triggerSerial &&
                          pairs_[i].otherSerial == next_[j].otherSerial;
        if (same) {
            ++i;
            ++j;
        } else if (takeOld) {
            notices_.push_back({pairs_[i].trigger, pairs_[i].other, false});
            ++i;
        } else {
            notices_.push_back({next_[j].trigger, next_[j].other, true});
            ++j;
        }
    }
}

void TriggerContacts::Send(Scene& scene) {
    // A notice's hooks may destroy or put away either object: such pairs are already forgotten.
    auto live = [](const BoxCollider* c) { return c && c->IsActiveAndEnabled(); };
    for (const Notice& n : notices_) {
        if (!live(n.trigger.Get()) || !live(n.other.Get())) continue;
        scene.SendTrigger(n.trigger->Owner(), n.other->Owner(), n.entered);
        if (!live(n.trigger.Get()) || !live(n.other.Get())) continue;
        scene.SendTrigger(n.other->Owner(), n.trigger->Owner(), n.entered);
    }
    notices_.clear();
}

void TriggerContacts::Forget(const BoxCollider& collider) {
    // remove_if keeps the remaining pairs in order, which the merge in Compare depends on.
    pairs_.erase(
        std::remove_if(pairs_.begin(), pairs_.end(),
                       [&collider](const Pair& p) { return p.trigger == &collider || p.other == &collider; }),
        pairs_.end());
}

} // namespace orbisk
