/*
 * Translates between Key values and their script spellings through one shared table, searched by
 * text one way and indexed by enum value the other.
 */
#include "platform/input/Key.h"

#include <array>

namespace orbisk {

namespace {

// The order must follow the Key enumerators, since the index is the cast value: "a" sits at 9, as
// Key::A does.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "escape", "space", "enter", "backspace", "tab", "left",      "right",       "up",     "down", "a",
    "b",      "c",     "d",     "e",         "f",   "g",         "h",           "i",      "j",    "k",
    "l",      "m",     "n",     "o",         "p",   "q",         "r",           "s",      "t",    "u",
    "v",      "w",     "x",     "y",         "z",   "0",         "1",           "2",      "3",    "4",
    "5",      "6",     "7",     "8",         "9",   "leftshift", "leftcontrol", "leftalt"};

} // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    // Key::Count casts to 48, one past the last index, and so gets an empty view.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

} // namespace orbisk
