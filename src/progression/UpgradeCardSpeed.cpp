/*
 * Turns the card's rank and the speed table into the offer text, dividing entries by the first one
 * after clamping the rank to the table.
 */
#include "progression/UpgradeCardSpeed.h"

#include "economy/NumberSpeed.h"
#include "platform/format/NumberFormat.h"

#include <algorithm>

namespace {

// Speeds read as one-decimal multiples of the first one, which is what a player compares.
constexpr int kDecimals = 1;

} // namespace

std::string UpgradeCardSpeed::Offer() {
    // The first entry is the divisor, so it must be above zero; the negated comparison also turns
    // away NaN.
    if (!speedList || speedList->speed.empty() || !(speedList->speed.front() > 0)) return {};
    const std::vector<float>& table = speedList->speed;
    const auto last = static_cast<std::int32_t>(table.size()) - 1;
    const auto multiple = [&table](std::int32_t rank) {
        return "x" +
               orbisk::FormatFixed(static_cast<double>(table[static_cast<std::size_t>(rank)] / table.front()),
                                   1, kDecimals);
    };
    const std::int32_t now = std::clamp(Rank(), 0, last);
    // With speeds 2, 3 and 5, rank 1 gives "x1.5 → x2.5" and rank 2 or more gives "x2.5".
    if (now >= last || isCardMaxed()) return multiple(now);
    return multiple(now) + " \u2192 " + multiple(now + 1);
}
