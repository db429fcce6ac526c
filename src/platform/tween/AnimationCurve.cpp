/*
 * Builds curves from two points or from JSON and evaluates them between neighbouring keys. The
 * reader turns each failed field into an error result, so a curve comes out only when the whole
 * list was accepted. Evaluation relies on the strictly rising key times that the reader enforces.
 */
#include "platform/tween/AnimationCurve.h"

namespace orbisk {

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two equal times would divide by zero; with slope 0 the curve simply steps from v0 to v1
    // after t0.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    std::size_t i = 1;
    while (keys_[i].time < t) ++i;
    const Keyframe& a = keys_[i - 1];
    const Keyframe& b = keys_[i];
    const float span = b.time - a.time;
    const float s = (t - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs 0 to 1, hence the factor span. Linear(0,
    // 0, 2, 4) at t = 1 gives 0.5 + 2 - 0.5 = 2.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

LoadResult<AnimationCurve> ReadAnimationCurve(const JsonField& field) {
    ORBISK_TRY(curve, field.Object());
    if (auto known = curve.OnlyKeys({"keys"}); !known) return tl::unexpected(known.error());
    const JsonField list = curve["keys"];
    ORBISK_TRY(count, list.ArraySize());
    if (count == 0) return list.Fail("a list of at least one key");
    std::vector<Keyframe> keys;
    for (std::size_t i = 0; i < count; ++i) {
        ORBISK_TRY(key, list[i].Object());
        if (auto known = key.OnlyKeys({"time", "value", "inTangent", "outTangent"}); !known)
            return tl::unexpected(known.error());
        Keyframe k;
        ORBISK_TRY(time, key["time"].Float());
        ORBISK_TRY(value, key["value"].Float());
        ORBISK_TRY(in, key["inTangent"].Float(0.0f));
        ORBISK_TRY(out, key["outTangent"].Float(0.0f));
        // Equal times would make a zero span in Evaluate; the negated test also refuses a NaN
        // time.
        if (!keys.empty() && !(time > keys.back().time))
            return key["time"].Fail("a time later than the key before");
        k.time = time;
        k.value = value;
        k.inTangent = in;
        k.outTangent = out;
        keys.push_back(k);
    }
    return AnimationCurve(std::move(keys));
}

} // namespace orbisk
