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

std::string WholeMoneyText(std::uint64_t value, int decimals, bool space) {
    if (value <= 999) return FormatInteger(value);
    double divisor = 1;
    const char* suffix = MoneySuffix(static_cast<double>(value), divisor);
    // The quotient goes through single precision, as the game's money texts always have.
    const float quotient = static_cast<float>(static_cast<double>(value)) / static_cast<float>(divisor);
    return FormatFixed(quotient, 1, decimals) + (space ? " " : "") + suffix;
}

} // namespace orbisk
