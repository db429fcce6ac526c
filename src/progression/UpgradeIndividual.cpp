/*
 * Reads one card's prices and limits from JSON into a new SO_Upgrade, checking each value as it is
 * read. When the card's rank also indexes a table, a last step combines the limits and refuses a
 * card that could pass the table's end. The first failure ends the read with an error placed on
 * the JSON field at fault, so a half-filled card does not get out.
 */
#include "progression/UpgradeIndividual.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// The rank a card can reach under one route limit: the lower of the route's
// limit and the card's own maximum (0 is no maximum), as a press checks both.
std::int64_t ReachableRank(std::int32_t cardMaxLevel, std::int32_t routeLimit) {
    // Turning 0 into the largest value lets the plain minimum work: 0 with route limit 7 gives 7,
    // and 5 with 7 gives 5.
    const std::int64_t own = cardMaxLevel == 0 ? std::numeric_limits<std::int64_t>::max() : cardMaxLevel;
    return std::min<std::int64_t>(own, routeLimit);
}

std::string TableLimit(std::size_t size) {
    // Needs a size of at least 1, as size - 1 would wrap around at 0; the caller refuses an empty
    // table first.
    return "a maximum rank of at most " + std::to_string(size - 1) +
           ", since the rank picks an entry of a table of " + std::to_string(size);
}

} // namespace

orbisk::LoadResult<std::unique_ptr<SO_Upgrade>>
ReadUpgradeIndividual(const orbisk::JsonField& field, std::optional<std::size_t> rankTableSize) {
    auto card = std::make_unique<SO_Upgrade>();
    const orbisk::JsonField costs = field["costList"];
    ORBISK_TRY(count, costs.ArraySize());
    if (count == 0) return costs.Fail("at least one price (the price at rank 0)");
    for (std::size_t i = 0; i < count; ++i) {
        ORBISK_TRY(price, costs[i].UInt64());
        card->costList.push_back(price);
    }

    const orbisk::JsonField maxField = field["cardMaxLevel"];
    ORBISK_TRY(maxLevel, maxField.Int(0));
    if (maxLevel < 0) return maxField.Fail("a maximum rank of 0 (none) or more");
    card->cardMaxLevel = maxLevel;

    const orbisk::JsonField routes = field["maxLevelPerRoute"];
    if (routes.Present()) {
        ORBISK_TRY(routeCount, routes.ArraySize());
        for (std::size_t i = 0; i < routeCount; ++i) {
            ORBISK_TRY(limit, routes[i].Int());
            if (limit < 0) return routes[i].Fail("a maximum rank of 0 or more");
            card->maxLevelPerRoute.push_back(limit);
        }
    }

    if (rankTableSize) {
        const std::size_t size = *rankTableSize;
        if (size == 0) return field.Fail("a table with at least one entry for the card's rank to pick");
        const auto last = static_cast<std::int64_t>(size - 1);
        if (card->maxLevelPerRoute.empty()) {
            // Without routes the largest int32 stands in for the route limit, so the card's own
            // maximum decides. For a table of 4, a maximum of 3 passes, while 4 or 0 is refused.
            if (ReachableRank(maxLevel, std::numeric_limits<std::int32_t>::max()) > last)
                return maxField.Fail(TableLimit(size) + (maxLevel == 0 ? " (0 would mean no maximum)" : ""));
        } else {
            // The card's own maximum may be 0 here as long as each route holds the rank down: for
            // a table of 4, limits 2 and 3 pass, but 2 and 5 fail at the second.
            for (std::size_t i = 0; i < card->maxLevelPerRoute.size(); ++i)
                if (ReachableRank(maxLevel, card->maxLevelPerRoute[i]) > last)
                    return routes[i].Fail(TableLimit(size));
        }
    }
    return card;
}
