#pragma once
// Amounts of money as short texts with K, M and B suffixes: up to 999 plain,
// then thousands, millions and billions with a fixed number of decimals.
// The ranges never move up because of rounding: 999,999 reads 1000.00 K.

#include <cstddef>
#include <cstdint>
#include <string>

namespace orbisk {

/// Suffix and divisor of an amount: "" and 1 below 1000, then "K" 1e3, "M" 1e6, "B" 1e9.
const char* MoneySuffix(double value, double& divisor);
/// Whole amount: the quotient in single precision with `decimals` decimals, `space` before the suffix.
std::string WholeMoneyText(std::uint64_t value, int decimals, bool space);
/// The same written into a caller buffer with snprintf's contract (labels rebuilt every frame).
std::size_t WholeMoneyText(char* out, std::size_t cap, std::uint64_t value, int decimals, bool space);

} // namespace orbisk
