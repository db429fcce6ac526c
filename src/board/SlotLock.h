#pragma once
// What the board asks of a slot's lock. The lock itself (its price, its buy
// button, the purchase counter) belongs to the unlock purchase, a layer above
// the board; the level builder gives each slot its lock through this face.

#include "platform/events/EventHook.h"
#include "platform/scene/Component.h"

/// The lock of one slot, as the board sees it.
class SlotLock : public orbisk::Component {
public:
    /// True once the slot is bought (or started unlocked).
    virtual bool GetIsUnlocked() const = 0;
    /// True when the slot never needs buying.
    virtual bool GetStartAsUnlock() const = 0;
    /// Invoked at every unlock; slots add their own callback.
    virtual orbisk::EventHook& OnUnlock() = 0;

    /// Level set-up, from the slot's own set-up.
    virtual void Init() = 0;
    /// Opens the slot (a restore from the board save, or a purchase).
    virtual void Unlock() = 0;
    /// Shows the buy button and makes it pressable.
    virtual void Reveal() = 0;
    /// A press on the buy button.
    virtual void OnPressed() = 0;
};
