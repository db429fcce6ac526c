/*
 * Takes a SlotPool through acquire, release and reuse. A slot is named by its index together with
 * its generation, and releasing it outdates that generation, so an old name finds nothing even
 * after the index has been handed out again.
 */
#include "platform/object/SlotPool.h"

#include <gtest/gtest.h>

#include <string>

namespace orbisk {
namespace {

TEST(SlotPool, AFreedSlotIsReusedUnderANewGenerationAndOldNamesFindNothing) {
    SlotPool<std::string> pool(2);
    const std::uint32_t a = pool.Acquire();
    const std::uint32_t genA = pool.Generation(a);
    pool[a] = "first";
    const std::uint32_t b = pool.Acquire();
    pool.Release(a);
    pool.Release(a); // a second free of the same slot must not put it on the free list twice
    EXPECT_EQ(pool.Find(a, genA), nullptr);

    const std::uint32_t again = pool.Acquire();
    EXPECT_EQ(again, a) << "a freed slot is taken before the pool grows";
    EXPECT_EQ(pool[again], "") << "freeing let go of what the slot held";
    EXPECT_EQ(pool.Find(a, genA), nullptr) << "the old name does not reach the new occupant";
    EXPECT_NE(pool.Find(again, pool.Generation(again)), nullptr);
    // Both earlier slots are in use at this point, so the pool has to provide a third one, index
    // 2.
    EXPECT_EQ(pool.Acquire(), 2u) << "the double free left no second copy of the slot to hand out";
    EXPECT_TRUE(pool.InUse(b));
    EXPECT_EQ(pool.Size(), 3u);
    EXPECT_EQ(pool.InUseCount(), 3u);
    EXPECT_EQ(pool.Find(7, 0), nullptr) << "an index past the pool is no slot";
}

} // namespace
} // namespace orbisk
