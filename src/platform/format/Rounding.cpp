#include "platform/format/Rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace orbisk {

namespace {

// A double's 53-bit significand times 10^15 needs 103 bits; both compilers we ship with
// (g++ natively, clang for the web build) provide a 128-bit integer.
__extension__ typedef unsigned __int128 U128;

constexpr int kMaxDecimals = 15;

struct Pow10Table {
    std::uint64_t value[kMaxDecimals + 1];
    constexpr Pow10Table() : value() {
        value[0] = 1;
        for (int i = 1; i <= kMaxDecimals; ++i) value[i] = value[i - 1] * 10;
    }
};
constexpr Pow10Table kPow10;

constexpr double kTwoPow53 = 9007199254740992.0;

// q / 10^decimals as the nearest double. Small quotients divide exactly-represented operands,
// which IEEE rounds correctly; larger ones go through strtod, written without a decimal mark
// so the locale cannot interfere.
double DecimalToDouble(U128 q, int decimals) {
    if (q < static_cast<U128>(kTwoPow53))
        return static_cast<double>(static_cast<std::uint64_t>(q)) /
               static_cast<double>(kPow10.value[decimals]);
    char tmp[48];
    int n = 0;
    do {
        tmp[n++] = static_cast<char>('0' + static_cast<int>(q % 10));
        q /= 10;
    } while (q != 0);
    char text[64];
    int len = 0;
    while (n > 0) text[len++] = tmp[--n];
    std::snprintf(text + len, sizeof text - static_cast<std::size_t>(len), "e-%d", decimals);
    return std::strtod(text, nullptr);
}

} // namespace

double RoundHalfEven(double v, int decimals) {
    if (!std::isfinite(v) || v == 0) return v;
    decimals = std::clamp(decimals, 0, kMaxDecimals);

    // |v| = m * 2^e exactly, with m a 53-bit integer.
    int exp = 0;
    double fraction = std::frexp(std::fabs(v), &exp);
    auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int e = exp - 53;
    if (e >= 0) return v; // already an integer

    // q = round(m * 10^d / 2^k) with ties to even, all in exact integer arithmetic.
    int k = -e;
    U128 scaled = static_cast<U128>(m) * kPow10.value[decimals];
    U128 q = 0;
    // scaled < 2^103, so beyond 104 bits of shift it is below half a unit and rounds to zero.
    if (k <= 104) {
        q = scaled >> k;
        U128 rest = scaled - (q << k);
        U128 half = static_cast<U128>(1) << (k - 1);
        if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    }
    return std::copysign(DecimalToDouble(q, decimals), v);
}

double RoundHalfEven(double v) {
    // From 2^52 on every double is an integer; below it v - trunc(v) is exact.
    if (!std::isfinite(v) || std::fabs(v) >= 4503599627370496.0) return v;
    double t = std::trunc(v);
    if (std::fabs(v - t) == 0.5) return 2.0 * std::round(v * 0.5);
    return std::round(v);
}

float RoundHalfEven(float v) {
    if (!std::isfinite(v) || std::fabs(v) >= 8388608.0f) return v;
    float t = std::trunc(v);
    if (std::fabs(v - t) == 0.5f) return 2.0f * std::round(v * 0.5f);
    return std::round(v);
}

int RoundToInt(float v) {
    if (std::isnan(v)) return 0;
    float r = RoundHalfEven(v);
    // INT_MAX is not a float; 2^31 is the first float above the range.
    if (r >= 2147483648.0f) return INT_MAX;
    if (r <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(r);
}

} // namespace orbisk
