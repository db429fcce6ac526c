#pragma once
// Rounding to nearest with ties to even, the default of the original .NET
// build's Math.Round and of its float rounding helpers. Economy code rounds
// rewards and prices with these, so results must not depend on the C
// library's current rounding mode or on how a product like 2.675 * 100
// happens to round: every function here decides from the exact binary value.

namespace orbisk {

/// `v` rounded to `decimals` places (clamped to 0..15), ties to even, judged on the exact binary value.
///
/// 2.675 becomes 2.67 and 1.005 becomes 1 because their binary values lie just below the
/// midpoint, while 0.125 becomes 0.12 and 2.5 (with 0 places) becomes 2 because they are
/// exact midpoints. The result is the double nearest to the rounded decimal. NaN, the
/// infinities and zeros come back unchanged; a negative value that rounds to zero gives -0.
double RoundHalfEven(double v, int decimals);

/// `v` rounded to the nearest integer, ties to even (2.5 -> 2, 3.5 -> 4, -0.5 -> -0).
double RoundHalfEven(double v);

/// `v` rounded to the nearest integer, ties to even, in float arithmetic.
float RoundHalfEven(float v);

/// `v` rounded to the nearest int, ties to even; NaN gives 0 and out-of-range values saturate.
int RoundToInt(float v);

} // namespace orbisk
