#include "platform/format/NumberFormat.h"

#include "platform/format/DecimalDigits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace orbisk {

namespace {

// Digits .NET keeps before applying a custom pattern: 15 for double, 7 for float.
constexpr int kPatternDigitsDouble = 15;
constexpr int kPatternDigitsFloat = 7;
// Below this many digits a value in range is never printed in scientific notation by the
// general format: it grows to the digit count when the shortest form is longer.
constexpr int kGeneralFixedDigitsDouble = 17;
constexpr int kGeneralFixedDigitsFloat = 9;
// Upper bound for pattern widths, so a broken data file cannot ask for a gigabyte of zeros.
constexpr int kMaxFixedWidth = 400;

// Writes into a caller buffer with snprintf's contract while counting the full length, so the
// same layout code serves both the measuring pass and the writing pass.
class Sink {
public:
    Sink(char* out, std::size_t cap) : out_(out), cap_(cap) {}
    void Put(char c) {
        if (len_ + 1 < cap_) out_[len_] = c;
        ++len_;
    }
    void Repeat(char c, int n) {
        for (int i = 0; i < n; ++i) Put(c);
    }
    void Append(std::string_view s) {
        for (char c : s) Put(c);
    }
    std::size_t Finish() {
        if (cap_ > 0) out_[std::min(len_, cap_ - 1)] = '\0';
        return len_;
    }

private:
    char* out_;
    std::size_t cap_;
    std::size_t len_ = 0;
};

// Decimal digits of v, least significant first; returns how many were written.
int DigitsLowFirst(std::uint64_t v, char (&tmp)[20]) {
    int n = 0;
    do {
        tmp[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    return n;
}

// Digits .NET works from before applying a custom pattern.
void PatternDigits(double magnitude, int significant, DecimalDigits& out) {
    out.count = 0;
    out.scale = 0;
    if (magnitude == 0) return;
    CorrectlyRoundedDigits(magnitude, significant, out);
    TrimTrailingZeros(out);
}

// Rounds the digit string so that only the first `keep` digits remain, half away from zero on
// the digits themselves: a 5 in the first dropped place always rounds up.
void RoundDigitsAwayFromZero(DecimalDigits& d, int keep) {
    if (d.count == 0 || keep >= d.count) return;
    if (keep < 0) {
        d.count = 0;
        d.scale = 0;
        return;
    }
    bool up = d.d[keep] >= '5';
    d.count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.d[i] == '9') --i;
        if (i < 0) {
            d.d[0] = '1';
            d.count = 1;
            ++d.scale;
        } else {
            ++d.d[i];
            d.count = i + 1;
        }
    }
    TrimTrailingZeros(d);
}

// NaN and the infinities print the same whatever the pattern. Returns false for finite values.
bool WriteSpecial(Sink& s, double v) {
    if (std::isnan(v)) {
        s.Append("NaN");
        return true;
    }
    if (std::isinf(v)) {
        s.Append(v < 0 ? "-Infinity" : "Infinity");
        return true;
    }
    return false;
}

void WriteFixedDigits(Sink& s, bool negative, DecimalDigits d, int minIntDigits, int decimals) {
    minIntDigits = std::clamp(minIntDigits, 0, kMaxFixedWidth);
    decimals = std::clamp(decimals, 0, kMaxFixedWidth);
    RoundDigitsAwayFromZero(d, d.scale + decimals);
    if (negative) s.Put('-');
    int intDigits = std::max(d.scale, 0);
    s.Repeat('0', minIntDigits - intDigits);
    for (int i = 0; i < intDigits; ++i) s.Put(i < d.count ? d.d[i] : '0');
    if (decimals == 0) return;
    s.Put('.');
    for (int i = 0; i < decimals; ++i) {
        int at = d.scale + i;
        s.Put(at >= 0 && at < d.count ? d.d[at] : '0');
    }
}

template<typename T>
std::size_t FormatFixedImpl(char* out, std::size_t cap, T v, int minIntDigits, int decimals) {
    constexpr int kSignificant = std::is_same_v<T, float> ? kPatternDigitsFloat : kPatternDigitsDouble;
    Sink s(out, cap);
    if (!WriteSpecial(s, static_cast<double>(v))) {
        DecimalDigits d;
        PatternDigits(std::fabs(static_cast<double>(v)), kSignificant, d);
        WriteFixedDigits(s, std::signbit(v), d, minIntDigits, decimals);
    }
    return s.Finish();
}

void WriteExponent(Sink& s, char exponentChar, int e) {
    s.Put(exponentChar);
    s.Put(e < 0 ? '-' : '+');
    char tmp[20];
    int n = DigitsLowFirst(static_cast<std::uint64_t>(e < 0 ? -e : e), tmp);
    if (n < 2) tmp[n++] = '0';
    while (n > 0) s.Put(tmp[--n]);
}

void WriteGeneralDigits(Sink& s, bool negative, const DecimalDigits& d, int fixedDigits, char exponentChar) {
    if (negative) s.Put('-');
    if (d.count == 0) {
        s.Put('0');
        return;
    }
    std::string_view digits(d.d, static_cast<std::size_t>(d.count));
    int maxFixed = std::max(d.count, fixedDigits);
    if (d.scale > maxFixed || d.scale < -3) {
        s.Put(digits[0]);
        if (d.count > 1) {
            s.Put('.');
            s.Append(digits.substr(1));
        }
        WriteExponent(s, exponentChar, d.scale - 1);
    } else if (d.scale <= 0) {
        s.Append("0.");
        s.Repeat('0', -d.scale);
        s.Append(digits);
    } else if (d.scale >= d.count) {
        s.Append(digits);
        s.Repeat('0', d.scale - d.count);
    } else {
        auto split = static_cast<std::size_t>(d.scale);
        s.Append(digits.substr(0, split));
        s.Put('.');
        s.Append(digits.substr(split));
    }
}

template<typename T>
std::size_t FormatGeneralImpl(char* out, std::size_t cap, T v, char exponentChar) {
    constexpr int kFixedDigits =
        std::is_same_v<T, float> ? kGeneralFixedDigitsFloat : kGeneralFixedDigitsDouble;
    Sink s(out, cap);
    if (!WriteSpecial(s, static_cast<double>(v))) {
        DecimalDigits d;
        T magnitude = std::fabs(v);
        if (magnitude != 0) ShortestDigits(magnitude, d);
        WriteGeneralDigits(s, std::signbit(v), d, kFixedDigits, exponentChar);
    }
    return s.Finish();
}

template<typename T>
std::size_t FormatNumberImpl(char* out, std::size_t cap, T v, const NumberPattern& p) {
    if (p.kind == NumberPattern::Kind::Fixed) return FormatFixedImpl(out, cap, v, p.minIntDigits, p.decimals);
    return FormatGeneralImpl(out, cap, v, p.exponentChar);
}

// Formats into a stack buffer and copies once; only text longer than the buffer (huge fixed
// widths) pays for a second, measured pass.
template<typename Write>
std::string ToString(Write write) {
    char buf[64];
    std::size_t n = write(buf, sizeof buf);
    if (n < sizeof buf) return std::string(buf, n);
    std::string s(n, '\0');
    write(s.data(), n + 1);
    return s;
}

} // namespace

bool ParseNumberPattern(std::string_view text, NumberPattern& out) {
    if (text.empty() || text == "G" || text == "R" || text == "g" || text == "r") {
        out = NumberPattern{};
        out.exponentChar = (text == "g" || text == "r") ? 'e' : 'E';
        return true;
    }
    std::size_t i = 0;
    while (i < text.size() && text[i] == '0') ++i;
    std::size_t ints = i;
    std::size_t decimals = 0;
    if (i < text.size() && text[i] == '.') {
        std::size_t start = ++i;
        while (i < text.size() && text[i] == '0') ++i;
        decimals = i - start;
        if (decimals == 0) return false;
    }
    if (i != text.size() || (ints == 0 && decimals == 0)) return false;
    if (ints > static_cast<std::size_t>(kMaxFixedWidth) ||
        decimals > static_cast<std::size_t>(kMaxFixedWidth))
        return false;
    out = NumberPattern{};
    out.kind = NumberPattern::Kind::Fixed;
    out.minIntDigits = static_cast<int>(ints);
    out.decimals = static_cast<int>(decimals);
    return true;
}

std::size_t FormatFixed(char* out, std::size_t cap, double v, int minIntDigits, int decimals) {
    return FormatFixedImpl(out, cap, v, minIntDigits, decimals);
}

std::size_t FormatFixed(char* out, std::size_t cap, float v, int minIntDigits, int decimals) {
    return FormatFixedImpl(out, cap, v, minIntDigits, decimals);
}

std::string FormatFixed(double v, int minIntDigits, int decimals) {
    return ToString(
        [&](char* out, std::size_t cap) { return FormatFixedImpl(out, cap, v, minIntDigits, decimals); });
}

std::string FormatFixed(float v, int minIntDigits, int decimals) {
    return ToString(
        [&](char* out, std::size_t cap) { return FormatFixedImpl(out, cap, v, minIntDigits, decimals); });
}

std::size_t FormatGeneral(char* out, std::size_t cap, double v) {
    return FormatGeneralImpl(out, cap, v, 'E');
}

std::size_t FormatGeneral(char* out, std::size_t cap, float v) { return FormatGeneralImpl(out, cap, v, 'E'); }

std::string FormatGeneral(double v) {
    return ToString([&](char* out, std::size_t cap) { return FormatGeneralImpl(out, cap, v, 'E'); });
}

std::string FormatGeneral(float v) {
    return ToString([&](char* out, std::size_t cap) { return FormatGeneralImpl(out, cap, v, 'E'); });
}

std::size_t FormatNumber(char* out, std::size_t cap, double v, const NumberPattern& pattern) {
    return FormatNumberImpl(out, cap, v, pattern);
}

std::size_t FormatNumber(char* out, std::size_t cap, float v, const NumberPattern& pattern) {
    return FormatNumberImpl(out, cap, v, pattern);
}

std::string FormatNumber(double v, std::string_view pattern) {
    NumberPattern p;
    if (!ParseNumberPattern(pattern, p)) p = NumberPattern{};
    return ToString([&](char* out, std::size_t cap) { return FormatNumberImpl(out, cap, v, p); });
}

std::string FormatNumber(float v, std::string_view pattern) {
    NumberPattern p;
    if (!ParseNumberPattern(pattern, p)) p = NumberPattern{};
    return ToString([&](char* out, std::size_t cap) { return FormatNumberImpl(out, cap, v, p); });
}

std::size_t FormatSignedInteger(char* out, std::size_t cap, std::int64_t v) {
    // Negate in unsigned arithmetic so INT64_MIN does not overflow.
    std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    char tmp[20];
    int n = DigitsLowFirst(magnitude, tmp);
    Sink s(out, cap);
    if (v < 0) s.Put('-');
    while (n > 0) s.Put(tmp[--n]);
    return s.Finish();
}

std::size_t FormatUnsignedInteger(char* out, std::size_t cap, std::uint64_t v) {
    char tmp[20];
    int n = DigitsLowFirst(v, tmp);
    Sink s(out, cap);
    while (n > 0) s.Put(tmp[--n]);
    return s.Finish();
}

} // namespace orbisk
