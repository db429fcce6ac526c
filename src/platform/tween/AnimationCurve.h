#pragma once
// An authored curve: values at keyframes, joined by cubic Hermite segments
// whose slopes are the keys' tangents. Designers shape the leaderboard's
// score table and the ease of its slide with these instead of a fixed ease,
// so the data decides how steep the top of the table is or how the list
// settles. Before the first key and after the last the curve holds the end
// values.
//
// Data form (a level file or asset):
//   {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2},
//             {"time": 1, "value": 1}]}
// Tangents are optional (0, a flat key).

#include "platform/data/JsonField.h"
#include "platform/data/LoadError.h"

#include <vector>

namespace orbisk {

/// One key of a curve: its time, value and the slopes on either side.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

/// A keyframed curve evaluated like an animation curve.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys sorted by time, each time later than the one before.
    explicit AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    /// The value at `t`; 0 for a curve without keys.
    float Evaluate(float t) const;
    const std::vector<Keyframe>& Keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_;
};

/// Reads a curve; keys must come in strictly increasing time and there must be at least one.
LoadResult<AnimationCurve> ReadAnimationCurve(const JsonField& field);

} // namespace orbisk
