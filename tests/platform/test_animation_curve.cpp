/*
 * Evaluates curves built in code against hand-worked values, then passes JSON text through
 * ParseJson and ReadAnimationCurve to see which key lists are accepted.
 */
#include "platform/data/JsonField.h"
#include "platform/tween/AnimationCurve.h"

#include <gtest/gtest.h>

namespace orbisk::testing {
namespace {

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
    const AnimationCurve flatKeys({{0, 0, 0, 0}, {1, 1, 0, 0}});
    const AnimationCurve line = AnimationCurve::Linear(0, 1, 1, 0);
    const AnimationCurve bent({{0, 0, 0, 2}, {2, 1, 0, 0}});
    struct Case {
        const AnimationCurve* curve;
        float t;
        float expected;
    };
    const Case cases[] = {
        {&flatKeys, 0.25f, 0.15625f}, // flat tangents: 3t^2 - 2t^3
        {&flatKeys, 0.5f, 0.5f},
        {&flatKeys, -1.0f, 0.0f}, // before the first key
        {&flatKeys, 3.0f, 1.0f},  // after the last
        {&line, 0.24f, 0.76f},
        {&line, 0.76f, 0.24f},
        // Halfway along a span of 2: the out slope 2 adds 0.125 * 2 * 2, the end value 0.5 * 1.
        {&bent, 1.0f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << "t " << c.t;
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

TEST(AnimationCurve, ReadsKeysInIncreasingTime) {
    struct Case {
        const char* json;
        bool ok;
    };
    // One key is enough and tangents may be left out; an empty list, a repeated time, an unknown
    // field and a missing value are refused.
    const Case cases[] = {
        {R"({"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0, "inTangent": -1}]})", true},
        {R"({"keys": [{"time": 0, "value": 1}]})", true},
        {R"({"keys": []})", false},
        {R"({"keys": [{"time": 1, "value": 1}, {"time": 1, "value": 0}]})", false},
        {R"({"keys": [{"time": 0, "value": 1, "slope": 2}]})", false},
        {R"({"keys": [{"time": 0}]})", false},
    };
    for (const Case& c : cases) {
        auto doc = ParseJson(c.json, "curve.json");
        // Every row must be well-formed JSON, so that a refusal can only come from the curve
        // reader.
        ASSERT_TRUE(doc) << c.json;
        auto curve = ReadAnimationCurve(JsonField::Root(**doc));
        EXPECT_EQ(curve.has_value(), c.ok) << c.json;
    }
}

} // namespace
} // namespace orbisk::testing
