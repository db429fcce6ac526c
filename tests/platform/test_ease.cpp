/*
 * Checks the easing curves by their shared end points, by single known values, by symmetry within
 * a family and by their names. The loops reach the curves by number through EaseAt, so they rely
 * on the enum running without gaps from 0 to kEaseCount - 1.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace orbisk {
namespace {

Ease EaseAt(int i) { return static_cast<Ease>(i); }

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = EaseAt(i);
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << EaseName(e);
        // Out-of-range time clamps rather than extrapolating.
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 2.0f), 1.0f) << EaseName(e);
        // Ordered comparisons with NaN are false, so a clamp built from them can let NaN through;
        // the curve must give 0 instead.
        EXPECT_EQ(Evaluate(e, std::numeric_limits<float>::quiet_NaN()), 0.0f) << EaseName(e);
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Back and elastic curves leave the range 0 to 1 on their way, so -0.0877 and 1.25 are right.
    // InExpo at 0.5 is 2^(10 * 0.5 - 10) = 2^-5 = 0.03125.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},     {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.5f, 0.8660254f},  {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutElastic, 0.1f, 1.25f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// Each In curve is its Out curve turned by half a turn, and each InOut curve is point
// symmetric around (0.5, 0.5). Checking both over the whole interval catches a wrong sign or
// constant in any single formula.
TEST(Ease, FamiliesAreConsistent) {
    // Families follow a single leading value, three entries each in the order In, Out, InOut:
    // family 0 is 1 to 3 and family 9 is 28 to 30.
    for (int family = 0; family < 10; ++family) {
        Ease in = EaseAt(1 + 3 * family);
        Ease out = EaseAt(2 + 3 * family);
        Ease inOut = EaseAt(3 + 3 * family);
        ASSERT_EQ(std::string(EaseName(in)).substr(0, 2), "In");
        // InOut names also begin with "In", so this second check is what exposes a family that
        // starts on an InOut value.
        ASSERT_EQ(std::string(EaseName(out)).substr(0, 3), "Out");
        EXPECT_NEAR(Evaluate(inOut, 0.5f), 0.5f, 1e-5f) << EaseName(inOut);
        for (int step = 1; step < 20; ++step) {
            float t = static_cast<float>(step) / 20.0f;
            // For example, InQuad at 0.25 is 0.0625 and OutQuad at 0.75 is 0.9375, which add up to
            // 1.
            EXPECT_NEAR(Evaluate(in, t), 1.0f - Evaluate(out, 1.0f - t), 1e-5f) << EaseName(in) << " t=" << t;
            EXPECT_NEAR(Evaluate(inOut, t) + Evaluate(inOut, 1.0f - t), 1.0f, 1e-5f)
                << EaseName(inOut) << " t=" << t;
        }
    }
}

TEST(Ease, NamesRoundTripAndParseLeniently) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(ParseEase(EaseName(EaseAt(i)), parsed)) << i;
        EXPECT_EQ(parsed, EaseAt(i));
    }
    Ease e = Ease::Linear;
    EXPECT_TRUE(ParseEase("inoutsine", e));
    EXPECT_EQ(e, Ease::InOutSine);
    EXPECT_TRUE(ParseEase("OUTQUAD", e));
    EXPECT_EQ(e, Ease::OutQuad);
    for (const char* bad : {"", "Out", "OutQuadX", "Out Quad", "Unset"}) {
        // A failed parse must leave the caller's variable alone, so it starts with a value that
        // can be recognised afterwards.
        Ease untouched = Ease::InBounce;
        EXPECT_FALSE(ParseEase(bad, untouched)) << bad;
        EXPECT_EQ(untouched, Ease::InBounce);
    }
}

} // namespace
} // namespace orbisk
