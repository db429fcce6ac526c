#pragma once
// The decimal digits of a binary floating point value: the first N digits,
// correctly rounded, or the shortest digits that read back as the same
// value. Both the game's number text (NumberFormat) and the save tool's JSON
// lay numbers out from these digits, each in its own notation, so a value
// gets the same digits wherever it is shown.
//
// Nothing here reads the process locale: digits come from snprintf's "%e"
// (whose decimal mark is skipped, whatever it is) and read-back goes through
// strtod/strtof on text without a decimal mark.

#include <string_view>

namespace orbisk {

/// Significant decimal digits of a finite, non-negative value: value = 0.d[0]d[1]... * 10^scale.
/// A count of zero stands for the value zero.
struct DecimalDigits {
    /// Enough significant digits to pin down any double; a float needs 9.
    static constexpr int kMaxDigits = 17;

    char d[kMaxDigits + 1] = {};
    int count = 0;
    int scale = 0;

    /// The digits as text, without a decimal point.
    std::string_view View() const { return {d, static_cast<std::size_t>(count)}; }
};

/// The first `significant` (1 to 17) digits of x > 0, correctly rounded (ties to even on exact
/// decimal midpoints, as the C library does); trailing zeros are kept.
void CorrectlyRoundedDigits(double x, int significant, DecimalDigits& out);

/// Drops trailing zero digits (a value of zero ends with count and scale 0).
void TrimTrailingZeros(DecimalDigits& digits);

/// The shortest digits of a finite x > 0 that read back as x, the nearest to x if several have
/// that length; no trailing zeros.
void ShortestDigits(double x, DecimalDigits& out);
/// The same judged against float precision, so 0.1f gives "1" with scale 0.
void ShortestDigits(float x, DecimalDigits& out);

} // namespace orbisk
