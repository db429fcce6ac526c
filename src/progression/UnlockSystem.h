#pragma once
// The lock and buy button of a slot. A locked slot shows its button; once
// bought (or restored as bought from the save) the button goes, the slot's
// content appears, the next lock of the chain is revealed and the lines
// recompute their connections.

#include "platform/events/EventHook.h"
#include "platform/object/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

#include <cstdint>

namespace Tavel::Cref {
class CrefINT;
}

/// Lock of one slot.
class UnlockSystem : public orbisk::Component {
public:
    orbisk::TransformRef toUnlockRoot;
    orbisk::TransformRef Root;
    /// Invoked at every unlock; slots add their own callback.
    orbisk::EventHook onUnlock;
    bool startAsUnlocked = false;
    bool useJustOneValueForCost = false;
    std::uint64_t customCost = 0;
    orbisk::Ref<UnlockSystem> neighbour;
    /// The shared purchase counter.
    Tavel::Cref::CrefINT* unlockLevel = nullptr;
    orbisk::Ref<orbisk::BoxCollider> collider;
    float costMultiplier = 1.0f;

    bool GetIsUnlocked() const { return isUnlocked; }
    bool GetStartAsUnlock() const { return startAsUnlocked; }
    orbisk::EventHook& OnUnlock() { return onUnlock; }

    /// Level set-up (from the slot's Init): reads the counter; opens a slot that starts unlocked.
    void Init();
    /// Opens the slot: button gone, content shown, next lock revealed, lines reconnected.
    void Unlock();
    /// Shows the button and makes it pressable.
    void Reveal();

private:
    bool isUnlocked = false;
};
