#include "platform/Assert.h"
#include "platform/math/Mat4.h"

#include <gtest/gtest.h>

namespace orbisk {
namespace {

TEST(AssertDeathTest, AFailedCheckNamesItsPlaceAndAborts) {
    EXPECT_DEATH(ORBISK_ASSERT(1 + 1 == 3, "arithmetic is broken"),
                 "test_assert\\.cpp:[0-9]+: assertion failed: 1 \\+ 1 == 3: arithmetic is broken");
}

// The checks stay on in optimised builds, where a stray index would otherwise read past the array.
TEST(AssertDeathTest, AMatrixElementOutside4x4Aborts) {
    Mat4 m;
    const int row = 4;
    EXPECT_DEATH(static_cast<void>(m.At(row, 0)), "matrix element outside 4x4");
}

TEST(Assert, AHoldingConditionIsEvaluatedOnceAndPassesSilently) {
    int evaluations = 0;
    ORBISK_ASSERT(++evaluations == 1, "evaluated twice");
    EXPECT_EQ(evaluations, 1);
}

} // namespace
} // namespace orbisk
