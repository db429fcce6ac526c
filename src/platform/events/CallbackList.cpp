/*
 * Nested Invoke calls share one depth counter: while it is above zero, entries are only flagged as
 * removed so that indices stay valid, and the outermost Invoke drops the flagged ones as it
 * finishes.
 */
#include "platform/events/CallbackList.h"

namespace orbisk {

void CallbackList::Add(const Callback& cb) { entries_.push_back({cb, false}); }

void CallbackList::Remove(const Callback& cb) {
    // Flagged entries are passed over, so a second Remove during the same walk reaches the next
    // older duplicate.
    for (std::size_t i = entries_.size(); i-- > 0;) {
        Entry& e = entries_[i];
        if (e.removed || !(e.cb == cb)) continue;
        if (depth_ > 0) {
            // Someone is walking the list: leave a tombstone, compact afterwards.
            e.removed = true;
            dirty_ = true;
        } else {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

std::size_t CallbackList::Invoke() {
    ++depth_;
    std::size_t ran = 0;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
        if (entries_[i].removed) continue;
        Callback cb = entries_[i].cb; // the vector may grow during the call
        if (cb()) ++ran;
    }
    // An inner call must not compact: that would shift entries under the index its caller still
    // holds, and a callback would be skipped.
    if (--depth_ == 0 && dirty_) Compact();
    return ran;
}

std::size_t CallbackList::Count() const {
    std::size_t n = 0;
    for (const Entry& e : entries_) n += e.removed ? 0 : 1;
    return n;
}

void CallbackList::Clear() {
    if (depth_ > 0) {
        for (Entry& e : entries_) e.removed = true;
        dirty_ = true;
    } else {
        entries_.clear();
    }
}

void CallbackList::Compact() {
    std::size_t w = 0;
    for (std::size_t r = 0; r < entries_.size(); ++r)
        if (!entries_[r].removed) entries_[w++] = entries_[r];
    entries_.resize(w);
    dirty_ = false;
}

} // namespace orbisk
