/*
 * Loads the nickname table from JSON and draws random names from it. Loading checks the shape, key
 * order and list lengths against the constants in the header and fills local lists first. The
 * shared tables are replaced only after the last check has passed.
 */
#include "leaderboard/Data.h"

#include "platform/math/Random.h"

namespace Tavel::UI::Leaderboard {

namespace {

orbisk::LoadResult<std::vector<std::string>> ReadNames(const orbisk::JsonField& list, std::size_t expected) {
    ORBISK_TRY(count, list.ArraySize());
    // Both a short and a long list are errors, not only a missing name.
    if (count != expected) return list.Fail("a list of exactly " + std::to_string(expected) + " names");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        ORBISK_TRY(name, list[i].NonEmptyString());
        names.push_back(std::move(name));
    }
    return names;
}

} // namespace

orbisk::LoadResult<void> Data::ReadNicknames(const orbisk::JsonField& root) {
    ORBISK_TRY(doc, root.Object());
    if (auto known = doc.OnlyKeys({"nicknames", "animals"}); !known) return tl::unexpected(known.error());
    const orbisk::JsonField table = doc["nicknames"];
    ORBISK_TRY(keyCount, table.ArraySize());
    if (keyCount != kNickKeys.size())
        return table.Fail("a list of the " + std::to_string(kNickKeys.size()) + " locale keys");
    std::vector<std::pair<std::string, std::vector<std::string>>> nicks;
    for (std::size_t i = 0; i < keyCount; ++i) {
        ORBISK_TRY(entry, table[i].Object());
        if (auto known = entry.OnlyKeys({"key", "names"}); !known) return tl::unexpected(known.error());
        ORBISK_TRY(key, entry["key"].NonEmptyString());
        // Keys are compared by position, so the right keys in a different order fail too.
        if (key != kNickKeys[i].key) return entry["key"].Fail("\"" + std::string(kNickKeys[i].key) + "\"");
        ORBISK_TRY(names, ReadNames(entry["names"], kNickKeys[i].count));
        nicks.emplace_back(std::move(key), std::move(names));
    }
    ORBISK_TRY(animalNames, ReadNames(doc["animals"], kAnimals));
    // Nothing can fail from here on, so both tables change together.
    allNicks = std::move(nicks);
    animals = std::move(animalNames);
    return {};
}

std::string_view Data::DrawName(orbisk::Random& random) {
    if (allNicks.empty()) return {};
    // The key is picked before the handle, so a handle in a list of 29 comes up more often than
    // one in a list of 101.
    const auto& names =
        allNicks[static_cast<std::size_t>(random.Range(0, static_cast<int>(allNicks.size())))];
    if (names.second.empty()) return {};
    // The view points into allNicks and must not be kept across another ReadNicknames.
    return names.second[static_cast<std::size_t>(random.Range(0, static_cast<int>(names.second.size())))];
}

} // namespace Tavel::UI::Leaderboard
