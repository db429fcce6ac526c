#pragma once
// Saves that wait for the end of the frame. A value that changes many times
// in one frame (the money, at every line's payout) asks for its save here
// instead of writing its file each time; the engine writes what was asked for
// once, at the end of the frame, in the order it was first asked. Between two
// frames the queue is empty, so a pause, a hidden page or an exit finds
// nothing unsaved, and a kill loses at most the frame it hit.

#include "platform/events/Callback.h"

#include <cstddef>
#include <vector>

namespace orbisk {

/// The saves asked for during the current frame.
class SaveQueue {
public:
    /// Room for this many pending saves before the queue has to grow.
    static constexpr std::size_t kReserved = 16;

    SaveQueue();

    /// Asks for `save` at the next Flush; asking again before then changes nothing.
    void Add(const Callback& save);
    /// Runs every pending save in the order first asked, then empties the queue. Saves asked
    /// for by those saves run in the same flush.
    void Flush();
    /// True when no save waits.
    bool Empty() const { return pending_.empty(); }

private:
    std::vector<Callback> pending_;
    std::vector<Callback> running_;
};

} // namespace orbisk
