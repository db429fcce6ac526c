// The frame times a headless run can play instead of a fixed step: browser-like ones, drawn from a seed.

#include "app/FrameTimes.h"

#include <gtest/gtest.h>

namespace orbisk::testing {
namespace {

// Browser-like frame times are drawn from the seed, so a run that found a fault plays the same again;
// they stay within what a tab hands out, and only the stalls mode has the long ones.
TEST(FrameTimes, RepeatForASeedAndStayWithinABrowserTabsRange) {
    struct Case {
        bool stalls;
        float longest;
    };
    const Case cases[] = {{false, 0.11f}, {true, 1.0f}};
    for (const Case& c : cases) {
        FrameTimes a = FrameTimes::Jittered(7, c.stalls), b = FrameTimes::Jittered(7, c.stalls);
        FrameTimes other = FrameTimes::Jittered(8, c.stalls);
        int differ = 0, stalls = 0, fast = 0;
        for (int i = 0; i < 20000; ++i) {
            const float t = a.Next();
            ASSERT_EQ(t, b.Next()) << "frame " << i;
            differ += t != other.Next();
            EXPECT_GE(t, 0.0074f); // a 120 Hz frame, a tenth early
            EXPECT_LE(t, c.longest);
            stalls += t >= 0.25f;
            fast += t < 0.01f;
        }
        EXPECT_GT(differ, 10000) << "the seed should matter";
        EXPECT_GT(fast, 1000) << "a 120 Hz display's frames come too";
        if (c.stalls)
            EXPECT_GT(stalls, 10);
        else
            EXPECT_EQ(stalls, 0);
    }
}

} // namespace
} // namespace orbisk::testing
