#pragma once
// An ordered list of callbacks that can be changed while it is being invoked.
//
// Listeners subscribe and unsubscribe from inside notifications all the time
// (a binder destroyed by a change it hears about, a listener that adds another).
// Invoke runs the callbacks present when it began, in subscription order;
// a callback removed meanwhile is skipped, one added meanwhile waits for the
// next notification. Nothing is allocated while notifying.

#include "platform/events/Callback.h"

#include <cstddef>
#include <vector>

namespace orbisk {

/// Subscribers of one notification, called in the order they were added.
class CallbackList {
public:
    /// Appends a callback (the same one may be added more than once).
    void Add(const Callback& cb);
    /// Removes the most recently added callback equal to `cb`; no-op when absent.
    void Remove(const Callback& cb);
    /// Calls every callback in order; returns how many ran.
    std::size_t Invoke();
    /// Number of live entries.
    std::size_t Count() const;
    bool Empty() const { return Count() == 0; }
    void Clear();
    /// Makes room for `count` callbacks, so that adding up to that many does not allocate.
    void Reserve(std::size_t count) { entries_.reserve(count); }

private:
    struct Entry {
        Callback cb;
        bool removed = false;
    };
    void Compact();

    std::vector<Entry> entries_;
    int depth_ = 0;
    bool dirty_ = false;
};

} // namespace orbisk
