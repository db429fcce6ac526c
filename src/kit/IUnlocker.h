#pragma once
// What an object must answer to be opened by an Unlocker in stages: whether
// it is open, what its control shows, and what happens as an attempt
// starts, advances, ends and succeeds.

#include <string>

namespace Tavel::Genericsystems {

/// An object that an Unlocker can open.
class IUnlocker {
public:
    virtual ~IUnlocker() = default;
    /// True when the object is unlocked.
    virtual bool UnlockStateControl() = 0;
    /// What the unlock control shows.
    virtual std::string GetUnlockerText() = 0;
    /// An unlock attempt begins.
    virtual void OnUnlockingStart() = 0;
    /// An unlock attempt ends.
    virtual void OnUnlockingEnd() = 0;
    /// Advances the running attempt by one step.
    virtual void UnlockUpdate() = 0;
    /// The object has become unlocked.
    virtual void OnUnlock() = 0;
};

} // namespace Tavel::Genericsystems
