/*
 * Picks the suffix from the unrounded amount, formats the quotient and appends the suffix by hand,
 * counting the full length even when the buffer is too small.
 */
#include "platform/format/MoneyText.h"

#include "platform/format/NumberFormat.h"

namespace orbisk {

const char* MoneySuffix(double value, double& divisor) {
    if (value < 1000.0) {
        divisor = 1;
        return "";
    }
    if (value < 1e6) {
        divisor = 1e3;
        return "K";
    }
    if (value < 1e9) {
        divisor = 1e6;
        return "M";
    }
    divisor = 1e9;
    return "B";
}

std::size_t WholeMoneyText(char* out, std::size_t cap, std::uint64_t value, int decimals, bool space) {
    // Past this line the suffix is never empty, so appending its first character is enough.
    if (value <= 999) return FormatInteger(out, cap, value);
    double divisor = 1;
    const char* suffix = MoneySuffix(static_cast<double>(value), divisor);
    // The quotient goes through single precision, as the game's money texts always have.
    const float quotient = static_cast<float>(static_cast<double>(value)) / static_cast<float>(divisor);
    std::size_t len = FormatFixed(out, cap, quotient, 1, decimals);
    const auto append = [&](char c) {
        // The last slot is kept for the terminator; 1500 with two decimals and a space becomes
        // "1.50 K", length 6.
        if (len + 1 < cap) out[len] = c;
        ++len;
    };
    if (space) append(' ');
    append(*suffix);
    if (cap > 0) out[len < cap ? len : cap - 1] = '\0';
    return len;
}

std::string WholeMoneyText(std::uint64_t value, int decimals, bool space) {
    char buffer[64];
    const std::size_t len = WholeMoneyText(buffer, sizeof buffer, value, decimals, space);
    // A length of 64 or more means the text was cut, leaving 63 characters to copy.
    return std::string(buffer, len < sizeof buffer ? len : sizeof buffer - 1);
}

} // namespace orbisk
