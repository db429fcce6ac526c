#pragma once
// Number text exactly as the game's original .NET build printed it with the
// invariant culture: "." as decimal separator, no group separators, "-" as
// sign, and "NaN", "Infinity", "-Infinity" for the special values. Balances,
// prices and timers on screen and in exported data must read the same as
// before, so the rounding rules below are .NET's, not printf's.
//
// Nothing here reads the process locale: digits come from snprintf's "%e"
// (whose decimal mark we skip, whatever it is) and read-back goes through
// strtod/strtof on text without a decimal mark. A player whose phone speaks
// German still sees "1.5".
//
// Every formatter comes twice: a std::string convenience and a variant that
// writes into a caller buffer with snprintf's contract (returns the full
// length, writes at most cap - 1 characters plus a terminating NUL), so HUD
// text can be rebuilt every frame without touching the heap.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbisk {

// A parsed number pattern. Data files carry patterns such as "0", "00",
// "0.0" or "0.00" (at least N integer digits, exactly D decimals), or "G"
// (or an empty string) for the general format that plain ToString() gave.
// Parse once when loading data and keep the struct to avoid re-parsing per
// frame.
struct NumberPattern {
    enum class Kind { General, Fixed };
    Kind kind = Kind::General;
    int minIntDigits = 1;    ///< Fixed only: integer part padded with zeros to this width.
    int decimals = 0;        ///< Fixed only: exact number of digits after the ".".
    char exponentChar = 'E'; ///< General only: 'e' for the lower-case "g" pattern.
};

/// Parses "", "G", "g", "R", "r", or zeros with an optional "." and zeros ("000.00"); false otherwise.
bool ParseNumberPattern(std::string_view text, NumberPattern& out);

// Fixed-point text as .NET's custom patterns ("0.00" and friends) print it:
// the value is first reduced to 15 significant digits for a double (7 for a
// float), correctly rounded, and those digits are then rounded half away
// from zero to the requested decimals. That is why 2.675 prints as "2.68"
// and 0.125 as "0.13" even though neither is exact in binary.
//
// Negative values that round to zero keep their sign ("-0.00"), and so does
// negative zero. That is what .NET prints since it made formatting IEEE
// conformant (Core 3.0, still so today for patterns without a ";" section);
// the older framework printed "0.00". We follow the current runtime.

/// `v` with at least `minIntDigits` integer digits and exactly `decimals` decimals (both clamped to >= 0).
std::size_t FormatFixed(char* out, std::size_t cap, double v, int minIntDigits, int decimals);
/// Same for a float, reduced to 7 significant digits first as .NET does for float.
std::size_t FormatFixed(char* out, std::size_t cap, float v, int minIntDigits, int decimals);
/// Fixed-point text of a double in a new string.
std::string FormatFixed(double v, int minIntDigits, int decimals);
/// Fixed-point text of a float in a new string.
std::string FormatFixed(float v, int minIntDigits, int decimals);

// The general format, what a plain ToString() printed: the shortest digits
// that read back as the same value, in fixed notation while the decimal
// exponent lies in [-4, max(digits, 17)) for a double ([-4, max(digits, 9))
// for a float), otherwise scientific as "1.5E+20" or "1E-05". Negative zero
// prints as "-0".

/// Shortest round-trip text of a double.
std::size_t FormatGeneral(char* out, std::size_t cap, double v);
/// Shortest round-trip text of a float (judged against float precision, so 0.1f is "0.1").
std::size_t FormatGeneral(char* out, std::size_t cap, float v);
/// Shortest round-trip text of a double in a new string.
std::string FormatGeneral(double v);
/// Shortest round-trip text of a float in a new string.
std::string FormatGeneral(float v);

// Pattern-driven entry points for text that data files describe. A pattern
// that ParseNumberPattern rejects falls back to the general format, so a
// typo in a data file shows a number rather than nothing.

/// Formats `v` with a parsed pattern.
std::size_t FormatNumber(char* out, std::size_t cap, double v, const NumberPattern& pattern);
/// Formats `v` (float rules) with a parsed pattern.
std::size_t FormatNumber(char* out, std::size_t cap, float v, const NumberPattern& pattern);
/// Formats `v` with a pattern string such as "0.00" or "G".
std::string FormatNumber(double v, std::string_view pattern);
/// Formats `v` (float rules) with a pattern string such as "0.00" or "G".
std::string FormatNumber(float v, std::string_view pattern);

// Integers: plain decimal digits with a leading "-" for negatives. The
// templates accept every integer type without the overload ambiguities that
// int, long and long long would otherwise hit on one platform or another.

/// Decimal text of a signed 64-bit integer.
std::size_t FormatSignedInteger(char* out, std::size_t cap, std::int64_t v);
/// Decimal text of an unsigned 64-bit integer.
std::size_t FormatUnsignedInteger(char* out, std::size_t cap, std::uint64_t v);

/// Decimal text of any integer into a caller buffer.
template<std::integral T>
requires(!std::same_as<T, bool>) std::size_t FormatInteger(char* out, std::size_t cap, T v) {
    if constexpr (std::signed_integral<T>)
        return FormatSignedInteger(out, cap, static_cast<std::int64_t>(v));
    else
        return FormatUnsignedInteger(out, cap, static_cast<std::uint64_t>(v));
}

/// Decimal text of any integer in a new string.
template<std::integral T>
requires(!std::same_as<T, bool>) std::string FormatInteger(T v) {
    char buf[24]; // 20 digits of UINT64_MAX or sign + 19 digits, plus NUL
    std::size_t n = FormatInteger(buf, sizeof buf, v);
    return std::string(buf, n);
}

} // namespace orbisk
