#include "platform/format/DecimalDigits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace orbisk {

// The first `significant` digits of x > 0, correctly rounded (ties to even, as the C library
// does on exact decimal midpoints). Only digits and the exponent are read from snprintf's
// text; whatever decimal mark the locale put in between is skipped.
void CorrectlyRoundedDigits(double x, int significant, DecimalDigits& out) {
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%.*e", significant - 1, x);
    n = std::clamp(n, 0, static_cast<int>(sizeof buf) - 1);
    int i = 0;
    out.count = 0;
    for (; i < n && buf[i] != 'e' && buf[i] != 'E'; ++i) {
        if (buf[i] >= '0' && buf[i] <= '9' && out.count < DecimalDigits::kMaxDigits)
            out.d[out.count++] = buf[i];
    }
    ++i; // the 'e'
    bool negativeExp = false;
    if (i < n && (buf[i] == '-' || buf[i] == '+')) negativeExp = buf[i++] == '-';
    int e = 0;
    for (; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) e = e * 10 + (buf[i] - '0');
    out.scale = (negativeExp ? -e : e) + 1;
}

void TrimTrailingZeros(DecimalDigits& digits) {
    while (digits.count > 0 && digits.d[digits.count - 1] == '0') --digits.count;
    if (digits.count == 0) digits.scale = 0;
}

namespace {

// Digits of an integer-valued x in [1, 2^64): exact, and already the shortest form when x is
// below 2^53 (2^24 for a float), because no other decimal with fewer digits lies within half
// a unit of it. Saves the snprintf round trips for the counts and prices idle games print most.
void IntegerDigits(std::uint64_t v, DecimalDigits& out) {
    char lowFirst[20];
    int n = 0;
    do {
        lowFirst[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    out.count = 0;
    for (int i = n - 1; i >= 0 && out.count < DecimalDigits::kMaxDigits; --i)
        out.d[out.count++] = lowFirst[i];
    out.scale = n;
    TrimTrailingZeros(out);
}

// Reads digits back through the C library, written as "<digits>e<exp>" without any decimal
// mark so that strtod's locale dependence never comes into play.
template<typename T>
T ReadBack(const DecimalDigits& d) {
    char buf[40];
    int len = 0;
    for (int i = 0; i < d.count; ++i) buf[len++] = d.d[i];
    std::snprintf(buf + len, sizeof buf - static_cast<std::size_t>(len), "e%d", d.scale - d.count);
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(buf, nullptr);
    else
        return std::strtod(buf, nullptr);
}

// The next decimal up with the same number of digits ("129" -> "130", "999" -> "100" with the
// scale one higher).
void StepUp(DecimalDigits& d) {
    int i = d.count - 1;
    while (i >= 0 && d.d[i] == '9') d.d[i--] = '0';
    if (i < 0) {
        d.d[0] = '1';
        ++d.scale;
    } else {
        ++d.d[i];
    }
}

bool IsPowerOfTwo(double x) {
    int e = 0;
    return std::frexp(x, &e) == 0.5;
}

// Whether some decimal with `significant` digits reads back as x; on success `out` holds the
// one nearest to x. The nearest one is what snprintf gives, except right at a power of two:
// the gap to the next value below is half the gap above, so the nearest decimal may fall out
// below while the next one up still reads back as x.
template<typename T>
bool TryDigits(T x, int significant, DecimalDigits& out) {
    CorrectlyRoundedDigits(static_cast<double>(x), significant, out);
    T back = ReadBack<T>(out);
    if (back == x) return true;
    if (back < x && IsPowerOfTwo(static_cast<double>(x))) {
        StepUp(out);
        return ReadBack<T>(out) == x;
    }
    return false;
}

// Shortest digits of x > 0 that read back as x. Having some p-digit decimal read back implies
// the same for p + 1, so a bisection over the digit count finds the shortest in at most five
// probes (a microsecond or two; integers skip the search entirely).
template<typename T>
void ShortestDigitsOf(T x, DecimalDigits& out) {
    constexpr bool kFloat = std::is_same_v<T, float>;
    constexpr double kExactIntegers = kFloat ? 16777216.0 : 9007199254740992.0;
    double wide = static_cast<double>(x);
    if (wide < kExactIntegers && wide == std::floor(wide)) {
        IntegerDigits(static_cast<std::uint64_t>(wide), out);
        return;
    }
    // lo - 1 digits are known not to suffice; hi digits always do.
    int lo = 1;
    int hi = kFloat ? 9 : DecimalDigits::kMaxDigits;
    bool haveHi = false;
    DecimalDigits probe;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (TryDigits(x, mid, probe)) {
            hi = mid;
            out = probe;
            haveHi = true;
        } else {
            lo = mid + 1;
        }
    }
    if (!haveHi) TryDigits(x, hi, out);
    TrimTrailingZeros(out);
}

} // namespace

void ShortestDigits(double x, DecimalDigits& out) { ShortestDigitsOf(x, out); }

void ShortestDigits(float x, DecimalDigits& out) { ShortestDigitsOf(x, out); }

} // namespace orbisk
