#include "platform/render/Multisampling.h"
#include "platform/render/ResolutionScale.h"

#include <gtest/gtest.h>

namespace orbisk::testing {
namespace {

constexpr double kBudget = 1000.0 / 60.0;

// Feeds `windows` whole windows of frames of `ms` each; returns how often the scale changed.
int Feed(ResolutionScale& scale, double ms, int windows) {
    int changes = 0;
    for (int i = 0; i < windows * ResolutionScale::kWindow; ++i)
        if (scale.OnFrame(ms, kBudget)) ++changes;
    return changes;
}

TEST(Multisampling, DefaultIsOnOnlyOnAGpuAtOrdinaryDensity) {
    struct Case {
        MsaaChoice choice;
        const char* driver;
        float ratio;
        int samples;
    };
    const Case cases[] = {
        {MsaaChoice::Auto, "Mali-G78", 1.0f, kMsaaSamples},
        {MsaaChoice::Auto, "Mali-G78", 2.0f, 1},
        {MsaaChoice::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", 1.0f, 1},
        {MsaaChoice::Auto, "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)",
         1.0f, 1},
        {MsaaChoice::Auto, "softpipe", 1.0f, 1},
        {MsaaChoice::On, "llvmpipe", 3.0f, kMsaaSamples},
        {MsaaChoice::Off, "Mali-G78", 1.0f, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(SamplesFor(c.choice, c.driver, c.ratio), c.samples) << c.driver;
}

TEST(ResolutionScale, LowersAtOnceWhenFramesRunLongAndStopsAtTheFloor) {
    ResolutionScale scale(1.0f, 2.0f);
    EXPECT_FLOAT_EQ(scale.Scale(), 2.0f);
    // Frames of twice the budget want half the pixels: about 1/sqrt(2) of the scale.
    EXPECT_EQ(Feed(scale, 2 * kBudget, 1), 1);
    EXPECT_NEAR(scale.Scale(), 2.0f * 0.689f, 0.01f);
    Feed(scale, 4 * kBudget, 5);
    EXPECT_FLOAT_EQ(scale.Scale(), 1.0f);
    EXPECT_EQ(Feed(scale, 4 * kBudget, 3), 0);
}

TEST(ResolutionScale, OneLongFrameOrJitterMovesNothing) {
    ResolutionScale scale(1.0f, 2.0f);
    for (int i = 0; i < 10 * ResolutionScale::kWindow; ++i)
        EXPECT_FALSE(scale.OnFrame(i % 20 == 0 ? 5 * kBudget : (i % 2 ? 15.9 : 17.5), kBudget));
    EXPECT_FLOAT_EQ(scale.Scale(), 2.0f);
}

TEST(ResolutionScale, RaisesAfterRoomAndWaitsLongerAfterAFailedRaise) {
    ResolutionScale scale(1.0f, 2.0f);
    Feed(scale, 3 * kBudget, 6);
    ASSERT_FLOAT_EQ(scale.Scale(), 1.0f);
    const int first = scale.RaiseAfter();
    EXPECT_EQ(Feed(scale, kBudget, first - 1), 0);
    EXPECT_EQ(Feed(scale, kBudget, 1), 1);
    EXPECT_NEAR(scale.Scale(), 1.15f, 1e-4f);
    // The raised scale is too slow: back down, and the next raise waits twice as long.
    EXPECT_EQ(Feed(scale, 1.5 * kBudget, 1), 1);
    EXPECT_FLOAT_EQ(scale.Scale(), 1.0f);
    EXPECT_EQ(scale.RaiseAfter(), 2 * first);
    EXPECT_EQ(Feed(scale, kBudget, 2 * first - 1), 0);
    EXPECT_EQ(Feed(scale, kBudget, 1), 1);
    // Room for ever climbs to the top and no further.
    Feed(scale, kBudget, 400);
    EXPECT_FLOAT_EQ(scale.Scale(), 2.0f);
}

TEST(ResolutionScale, AForcedScaleHoldsWithinItsBounds) {
    ResolutionScale scale(1.0f, 2.0f);
    scale.Force(1.5f);
    EXPECT_EQ(Feed(scale, 4 * kBudget, 5), 0);
    EXPECT_FLOAT_EQ(scale.Scale(), 1.5f);
    scale.Force(9.0f);
    EXPECT_FLOAT_EQ(scale.Scale(), 2.0f);
}

} // namespace
} // namespace orbisk::testing
