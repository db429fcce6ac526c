/*
 * Collects callbacks without duplicates and runs them in batches; the swap in Flush lets a running
 * save call Add without disturbing the loop over running_.
 */
#include "platform/storage/SaveQueue.h"

#include <algorithm>

namespace orbisk {

SaveQueue::SaveQueue() {
    pending_.reserve(kReserved);
    running_.reserve(kReserved);
}

void SaveQueue::Add(const Callback& save) {
    if (std::find(pending_.begin(), pending_.end(), save) != pending_.end()) return;
    pending_.push_back(save);
}

void SaveQueue::Flush() {
    while (!pending_.empty()) {
        running_.swap(pending_);
        for (const Callback& save : running_) save();
        running_.clear();
    }
}

} // namespace orbisk
