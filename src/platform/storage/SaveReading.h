#pragma once
// Reading a save that may be damaged. The game must start whatever a file
// holds: a save that cannot be read or decoded is moved aside (never over an
// earlier one, so the player's data is kept), the player is told what happens
// instead, and the caller goes on without it.

#include "platform/storage/DataFolder.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace orbisk {

/// Moves the save `name` aside and reports `problem` and what the game does `instead`.
void SetAsideSave(DataFolder& folder, std::string_view name, const std::string& problem,
                  std::string_view instead);

/// Reads and decodes the save `name` with `decode` (bytes -> expected record). No file: nothing.
/// A file that cannot be read or decoded is set aside (SetAsideSave) and gives nothing too, and
/// so does anything but a plain file in the save's place (a folder, a link, a pipe, a device):
/// a folder could never be saved over, and a pipe would block the game's start.
template<class Decode>
auto ReadSave(DataFolder& folder, std::string_view name, Decode&& decode, std::string_view instead)
    -> std::optional<typename std::invoke_result_t<Decode, std::span<const std::uint8_t>>::value_type> {
    if (const std::string odd = folder.OddEntry(name); !odd.empty()) {
        SetAsideSave(folder, name, odd + " stands where the save should be", instead);
        return std::nullopt;
    }
    if (!folder.FileExists(name)) return std::nullopt;
    auto bytes = folder.Read(name);
    if (!bytes) {
        SetAsideSave(folder, name, "unreadable save: " + bytes.error(), instead);
        return std::nullopt;
    }
    auto record = decode(std::span<const std::uint8_t>(*bytes));
    if (!record) {
        SetAsideSave(folder, name, "damaged save: " + record.error(), instead);
        return std::nullopt;
    }
    return std::move(*record);
}

} // namespace orbisk
