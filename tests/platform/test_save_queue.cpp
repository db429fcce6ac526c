/*
 * Checks that a flush runs each distinct save callback once, in the order first asked, and that a
 * callback added by a running save is picked up before the flush returns.
 */
#include "platform/storage/SaveQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbisk {
namespace {

// A save that notes itself, and may ask for another save while it runs.
struct Save : Object {
    Save(std::vector<std::string>& into, std::string tag) : log(into), name(std::move(tag)) {}
    void Write() {
        log.push_back(name);
        // Runs from inside Flush, so the queue has to accept a new entry while it is working
        // through the others.
        if (next) queue->Add(Callback::Of<&Save::Write>(*next));
    }
    std::vector<std::string>& log;
    std::string name;
    Save* next = nullptr;
    SaveQueue* queue = nullptr;
};

TEST(SaveQueue, EachSaveRunsOnceInTheOrderFirstAskedAndLateAsksRunInTheSameFlush) {
    std::vector<std::string> log;
    SaveQueue queue;
    Save money(log, "money"), real(log, "real"), later(log, "later");
    money.next = &later;
    money.queue = &queue;
    queue.Add(Callback::Of<&Save::Write>(money));
    queue.Add(Callback::Of<&Save::Write>(real));
    // The repeat neither adds a second run nor moves money behind real.
    queue.Add(Callback::Of<&Save::Write>(money));
    queue.Flush();
    EXPECT_EQ(log, (std::vector<std::string>{"money", "real", "later"}));
    EXPECT_TRUE(queue.Empty());
    queue.Flush();
    EXPECT_EQ(log.size(), 3u);
}

} // namespace
} // namespace orbisk
