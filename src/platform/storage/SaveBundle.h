#pragma once
// A whole game's saves as one piece of text the player can keep, send to
// another device and bring back: the save code. It carries the save files as
// (name, bytes) pairs in a small versioned container with a checksum, written
// as URL-safe base64 after a prefix that says what it is ("ORBISK1:...").
// The same text goes into the file the player downloads, so a paste and a
// file are one and the same thing.
//
// A save code comes from outside the game: a paste can be cut short, a file
// can be anything. Reading one checks the container before anything is kept
// (every size bounded before it is trusted, the checksum, plain save names
// only, each at most once); what the files hold is checked by the game
// (app/SaveImport), as for any save it reads.

#include <tl/expected.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbisk {

/// One save file of a save code: its name in the data folder ("/Cref/money.sav") and its bytes.
struct BundleEntry {
    std::string name;
    std::vector<std::uint8_t> bytes;
    bool operator==(const BundleEntry&) const = default;
};

/// What a save code starts with; the digit is the container's version.
inline constexpr std::string_view kSaveCodePrefix = "ORBISK1:";
/// Far more files than a game has (about twenty), and far larger ones (a board of a thousand slots is
/// under 30 KiB): a code beyond these was not made by the game.
inline constexpr std::size_t kMaxBundleEntries = 64;
inline constexpr std::size_t kMaxBundleNameBytes = 64;
inline constexpr std::size_t kMaxBundleEntryBytes = std::size_t{64} * 1024;
inline constexpr std::size_t kMaxBundleBytes = std::size_t{1024} * 1024;

/// True for a name a save code may carry: "/" then letters, digits, '_', '-' and '.', with one
/// folder level at most, and no "." or ".." step.
bool IsPlainSaveName(std::string_view name);

/// The container's bytes for `entries` (names plain, sizes within the limits).
std::vector<std::uint8_t> EncodeSaveBundle(std::span<const BundleEntry> entries);
/// The entries of a container; the error is a one-line reason for the player.
tl::expected<std::vector<BundleEntry>, std::string> DecodeSaveBundle(std::span<const std::uint8_t> bytes);

/// The save code for `entries`: the prefix and the container in URL-safe base64 without padding.
std::string SaveCodeText(std::span<const BundleEntry> entries);
/// The entries of a save code (white space around it is ignored); the error is a one-line reason.
tl::expected<std::vector<BundleEntry>, std::string> ReadSaveCode(std::string_view text);

} // namespace orbisk
