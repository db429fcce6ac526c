#pragma once
// Easing curves for tweens: how far along a tween is (0..1 of its value
// change) for a given fraction of its duration. Designers pick them by name
// in data files ("OutQuad", "InOutSine", ...), so the names are part of the
// data format and must not change.

#include <string_view>

namespace orbisk {

/// The easing curves our tweens support. Back curves overshoot by 1.70158, the customary amount.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Number of curves in Ease, for iterating over all of them.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// The curve a tween uses when its data names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Progress of `ease` at time fraction `t`, clamped to [0, 1]; exactly 0 at 0 and 1 at 1 for every curve.
float Evaluate(Ease ease, float t);

/// The curve's name as data files spell it ("InOutSine").
std::string_view EaseName(Ease ease);

/// Reads a curve name from data, ignoring ASCII case; false (and `out` untouched) for unknown names.
bool ParseEase(std::string_view name, Ease& out);

} // namespace orbisk
