#include "platform/format/NumberFormat.h"
#include "platform/format/Rounding.h"

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace orbisk {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct PatternCase {
    double value;
    const char* pattern;
    const char* expected;
};

// Reference outputs of the old build's "0.00"-style patterns: 15 significant digits first,
// then half away from zero on those digits.
TEST(NumberFormat, CustomPatternsRoundLikeTheOriginal) {
    const PatternCase cases[] = {
        {2.675, "0.00", "2.68"}, // 15 digits read 2.67500000000000
        {1.005, "0.00", "1.01"},
        {0.125, "0.00", "0.13"},
        {1.45, "0.0", "1.5"}, // binary value is below 1.45, its 15 digits are not
        {0.5, "0", "1"},
        {1.5, "0", "2"},
        {2.5, "0", "3"},
        {-0.5, "0", "-1"},
        {-1.5, "0", "-2"},
        {1234567.891, "0.00", "1234567.89"},
        {9.995, "0.00", "10.00"},
        {99.96, "0.0", "100.0"},
        {0.05, "0.0", "0.1"},
        {0.04, "0.0", "0.0"},
        {0.1, "0.000", "0.100"},
        {5, "00", "05"},
        {-5, "000", "-005"},
        {123, "0", "123"},
        {0, "0.00", "0.00"},
        {1e20, "0", "100000000000000000000"},
        {123456789012345678.0, "0", "123456789012346000"},
        {1.0 / 3.0, "0.0000000000000000000", "0.3333333333333330000"},
        // An exact tie in the 16th digit: the 15-digit step breaks it to even.
        {1000000000000005.0, "0", "1000000000000000"},
        // Current .NET keeps the sign of a negative value that rounds to zero.
        {-0.001, "0.00", "-0.00"},
        {-0.0, "0", "-0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

TEST(NumberFormat, FloatPatternsUseSevenDigits) {
    struct Case {
        float value;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {2.675f, "0.00", "2.68"},
        // 65747.125 is an exact tie in the 8th digit; the 7-digit step breaks it to even.
        {65747.125f, "0.00", "65747.12"},
        {65747.375f, "0.00", "65747.38"},
        {0.1f, "0.000000000", "0.100000000"}, // widening to double would show 0.100000001
        {16777216.0f, "0", "16777220"},
        {-0.25f, "0.0", "-0.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

TEST(NumberFormat, GeneralIsShortestRoundTrip) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {0.5, "0.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789.125, "123456789.125"},
        {-3.541, "-3.541"},
        {-150234.5222199, "-150234.5222199"},
        {-60, "-60"},
        {0.0001, "0.0001"},
        {0.000123, "0.000123"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {1e-9, "1E-09"},
        // Fixed notation lasts while the exponent is below max(digit count, 17).
        {1e14, "100000000000000"},
        {1e15, "1000000000000000"},
        {1e16, "10000000000000000"},
        {1e17, "1E+17"},
        {9007199254740992.0, "9007199254740992"},
        {123456789012345678.0, "1.2345678901234568E+17"},
        {1.6e20, "1.6E+20"},
        {5e-324, "5E-324"},
        {DBL_MAX, "1.7976931348623157E+308"},
        {0.0, "0"},
        {-0.0, "-0"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.expected) << c.expected;

    struct FloatCase {
        float value;
        const char* expected;
    };
    const FloatCase floatCases[] = {
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {3.4028235e38f, "3.4028235E+38"},
        {12345678.0f, "12345678"},
        {1e8f, "100000000"},
        {1e9f, "1E+09"},
        {2147483648.0f, "2.1474836E+09"},
        {1e-45f, "1E-45"},
        // Just above a power of two: the nearest 8-digit decimal falls out below, the next one
        // up reads back.
        {1.5474251e26f, "1.5474251E+26"},
        {-0.0f, "-0"},
    };
    for (const auto& c : floatCases) EXPECT_EQ(FormatGeneral(c.value), c.expected) << c.expected;
}

TEST(NumberFormat, SpecialValuesIgnoreThePattern) {
    for (const char* pattern : {"", "G", "0", "0.00"}) {
        EXPECT_EQ(FormatNumber(kNaN, pattern), "NaN");
        EXPECT_EQ(FormatNumber(kInf, pattern), "Infinity");
        EXPECT_EQ(FormatNumber(-kInf, pattern), "-Infinity");
        EXPECT_EQ(FormatNumber(-std::numeric_limits<float>::infinity(), pattern), "-Infinity");
    }
    EXPECT_EQ(FormatGeneral(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

TEST(NumberFormat, PatternParsing) {
    struct Case {
        const char* text;
        bool valid;
        NumberPattern::Kind kind;
        int minIntDigits;
        int decimals;
    };
    using K = NumberPattern::Kind;
    const Case cases[] = {
        {"", true, K::General, 1, 0},    {"G", true, K::General, 1, 0},    {"R", true, K::General, 1, 0},
        {"0", true, K::Fixed, 1, 0},     {"000", true, K::Fixed, 3, 0},    {"0.000", true, K::Fixed, 1, 3},
        {".00", true, K::Fixed, 0, 2},   {"0.", false, K::General, 0, 0},  {"0.#", false, K::General, 0, 0},
        {"F2", false, K::General, 0, 0}, {"0,0", false, K::General, 0, 0}, {".", false, K::General, 0, 0},
    };
    for (const auto& c : cases) {
        NumberPattern p;
        ASSERT_EQ(ParseNumberPattern(c.text, p), c.valid) << c.text;
        if (!c.valid) continue;
        EXPECT_EQ(p.kind, c.kind) << c.text;
        if (c.kind == K::Fixed) {
            EXPECT_EQ(p.minIntDigits, c.minIntDigits) << c.text;
            EXPECT_EQ(p.decimals, c.decimals) << c.text;
        }
    }
    EXPECT_EQ(FormatNumber(0.00001, "g"), "1e-05");
    EXPECT_EQ(FormatNumber(0.25, ".00"), ".25");
    // A pattern we do not understand still shows the number.
    EXPECT_EQ(FormatNumber(2.5, "0.#"), "2.5");
}

TEST(NumberFormat, CallerBufferFollowsSnprintfContract) {
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(FormatFixed(buf, 5, 1234.5, 1, 2), 7u); // "1234.50" does not fit
    EXPECT_STREQ(buf, "1234");
    EXPECT_EQ(FormatFixed(buf, sizeof buf, 1234.5, 1, 2), 7u); // exactly fits with the NUL
    EXPECT_STREQ(buf, "1234.50");
    EXPECT_EQ(FormatGeneral(nullptr, 0, -0.25), 5u); // measuring only
    EXPECT_EQ(FormatInteger(buf, 3, -12345), 6u);
    EXPECT_STREQ(buf, "-1");

    NumberPattern p;
    ASSERT_TRUE(ParseNumberPattern("00.0", p));
    EXPECT_EQ(FormatNumber(buf, sizeof buf, 7.25f, p), 4u);
    EXPECT_STREQ(buf, "07.3");

    // Longer than the string wrappers' stack buffer.
    std::string big = FormatFixed(1e300, 1, 2);
    EXPECT_EQ(big.size(), 304u);
    EXPECT_EQ(big.substr(0, 16), "1000000000000000");
    EXPECT_EQ(big.substr(big.size() - 3), ".00");
}

TEST(NumberFormat, Integers) {
    EXPECT_EQ(FormatInteger(0), "0");
    EXPECT_EQ(FormatInteger(-1), "-1");
    EXPECT_EQ(FormatInteger(INT32_MIN), "-2147483648");
    EXPECT_EQ(FormatInteger(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(FormatInteger(INT64_MAX), "9223372036854775807");
    EXPECT_EQ(FormatInteger(UINT64_MAX), "18446744073709551615");
    EXPECT_EQ(FormatInteger(static_cast<unsigned char>(200)), "200");
    EXPECT_EQ(FormatInteger(static_cast<short>(-7)), "-7");
    EXPECT_EQ(FormatInteger(-5LL), "-5");
    EXPECT_EQ(FormatInteger(5UL), "5");
}

// Decides shortness independently of the formatter's search: no decimal with one digit less
// reads back as x (checking the nearest one and its neighbours covers every candidate).
template<typename T>
bool NoShorterDigitsRoundTrip(T x, int digits) {
    if (digits <= 1) return true;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 2, static_cast<double>(x));
    // Nearest decimal with one digit less, as an integer mantissa and a power of ten.
    long long mantissa = 0;
    for (const char* c = buf; *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') mantissa = mantissa * 10 + (*c - '0');
    int exp10 = std::atoi(std::strchr(buf, 'e') + 1) - (digits - 2);
    for (long long candidate : {mantissa - 1, mantissa, mantissa + 1}) {
        std::snprintf(buf, sizeof buf, "%llde%d", candidate, exp10);
        T back;
        if constexpr (std::is_same_v<T, float>)
            back = std::strtof(buf, nullptr);
        else
            back = std::strtod(buf, nullptr);
        if (back == x) return false;
    }
    return true;
}

int SignificantDigits(const std::string& text) {
    int count = 0;
    bool leading = true;
    int trailingZeros = 0;
    for (char c : text) {
        if (c == 'E') break;
        if (c < '0' || c > '9') continue;
        if (leading && c == '0') continue;
        leading = false;
        ++count;
        trailingZeros = c == '0' ? trailingZeros + 1 : 0;
    }
    return count - trailingZeros;
}

TEST(NumberFormat, GeneralRoundTripsRandomBitPatterns) {
    std::mt19937_64 bits(12345);
    for (int i = 0; i < 20000; ++i) {
        double x;
        std::uint64_t raw = bits();
        std::memcpy(&x, &raw, sizeof x);
        if (!std::isfinite(x)) continue;
        std::string text = FormatGeneral(x);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), x) << text;
        ASSERT_TRUE(NoShorterDigitsRoundTrip(std::fabs(x), SignificantDigits(text))) << text;

        float f;
        auto raw32 = static_cast<std::uint32_t>(raw >> 32);
        std::memcpy(&f, &raw32, sizeof f);
        if (!std::isfinite(f)) continue;
        text = FormatGeneral(f);
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
        ASSERT_TRUE(NoShorterDigitsRoundTrip(std::fabs(f), SignificantDigits(text))) << text;
    }
}

// Our output must not follow the process locale. Most CI images have no other locale; where
// one with a decimal comma exists, switch to it for the duration of the test.
TEST(NumberFormat, IgnoresTheProcessLocale) {
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    const char* chosen = nullptr;
    for (const char* name : candidates) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";
    std::string general = FormatGeneral(1.5);
    std::string generalFloat = FormatGeneral(0.1f);
    std::string fixed = FormatNumber(2.675, "0.00");
    double rounded = RoundHalfEven(12345678901.234567, 5); // takes the read-back path
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(general, "1.5") << chosen;
    EXPECT_EQ(generalFloat, "0.1") << chosen;
    EXPECT_EQ(fixed, "2.68") << chosen;
    EXPECT_EQ(rounded, 12345678901.23457) << chosen;
}

TEST(Rounding, DecimalsJudgeTheExactBinaryValue) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {2.675, 2, 2.67}, // binary value just below the midpoint
        {1.005, 2, 1.0},
        {655.925, 2, 655.92},
        {0.285, 2, 0.28},
        {1.45, 1, 1.4},
        {0.125, 2, 0.12}, // exact midpoints go to even
        {0.375, 2, 0.38},
        {2.5, 0, 2.0},
        {3.5, 0, 4.0},
        {-2.5, 0, -2.0},
        {0.5, 0, 0.0},
        {123.456, 5, 123.456},
        {4503599627370495.5, 0, 4503599627370496.0},
        {4503599627370495.5, 1, 4503599627370495.5},
        {1111111111111111.5, 1, 1111111111111111.5},
        {12345678901.234567, 5, 12345678901.23457},
        {1e20, 2, 1e20},
        {5e-324, 15, 0.0},
        {0.1, 40, 0.1}, // more than 15 places clamps to 15
        {2.5, -3, 2.0}, // negative places clamp to 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;

    double negativeZero = RoundHalfEven(-0.001, 2);
    EXPECT_EQ(negativeZero, 0.0);
    EXPECT_TRUE(std::signbit(negativeZero));
    EXPECT_TRUE(std::isnan(RoundHalfEven(kNaN, 2)));
    EXPECT_EQ(RoundHalfEven(-kInf, 2), -kInf);
}

// glibc's printf rounds the exact binary value to nearest, ties to even: an independent oracle.
// Values are drawn around decimal midpoints, where mistakes would show.
TEST(Rounding, DecimalsMatchExactPrintfAroundMidpoints) {
    std::mt19937_64 gen(777);
    std::uniform_int_distribution<int> places(0, 15);
    std::uniform_int_distribution<std::int64_t> units(-100000000, 100000000);
    for (int i = 0; i < 50000; ++i) {
        int d = places(gen);
        double midpoint = (static_cast<double>(units(gen)) + 0.5) / std::pow(10.0, d);
        for (double v : {midpoint, std::nextafter(midpoint, -kInf), std::nextafter(midpoint, kInf)}) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.*f", d, v);
            double expected = std::strtod(buf, nullptr);
            ASSERT_EQ(RoundHalfEven(v, d), expected) << buf << " from " << v << " to " << d;
        }
    }
}

TEST(Rounding, ToIntegers) {
    struct Case {
        double value;
        double expected;
    };
    const Case cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {2.4999999999999996, 2},
        {0.49999999999999994, 0},
        {-1.5, -2},
        {7, 7},
        {4503599627370497.0, 4503599627370497.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
        if (std::fabs(c.value) < 1e6) {
            EXPECT_EQ(RoundHalfEven(static_cast<float>(c.value)), static_cast<float>(c.expected)) << c.value;
        }
    }
    EXPECT_TRUE(std::signbit(RoundHalfEven(-0.5)));
    EXPECT_TRUE(std::signbit(RoundHalfEven(-0.5f)));
    EXPECT_EQ(RoundHalfEven(8388609.0f), 8388609.0f);

    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(3.5f), 4);
    EXPECT_EQ(RoundToInt(-1.5f), -2);
    EXPECT_EQ(RoundToInt(-0.4f), 0);
    EXPECT_EQ(RoundToInt(2147483520.0f), 2147483520); // largest float below 2^31
    EXPECT_EQ(RoundToInt(3e9f), INT_MAX);
    EXPECT_EQ(RoundToInt(-2147483648.0f), INT_MIN);
    EXPECT_EQ(RoundToInt(-3e9f), INT_MIN);
    EXPECT_EQ(RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

} // namespace
} // namespace orbisk
