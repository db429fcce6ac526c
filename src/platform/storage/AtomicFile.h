#pragma once
// Whole-file reads and writes for save files: a write replaces the file in one
// step, so a crash or a kill mid-save leaves either the old save or the new one.

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace orbisk {

/// How far a write pushes its bytes toward the disk before it returns.
///
/// A killed game is already safe with kNone: once rename() returns, the kernel
/// holds the new file and serves it to the next launch. kDurable also survives
/// a power cut or an OS crash, at roughly three times the cost per file.
enum class WriteSync {
    kNone,    ///< write + rename; the OS flushes in its own time.
    kDurable, ///< also fdatasync the file before the rename and fsync the folder after.
};

/// Largest file ReadWholeFile accepts by default; our saves are a few hundred bytes.
inline constexpr std::uintmax_t kMaxReadFileBytes = std::uintmax_t{64} * 1024 * 1024;

/// Replaces `target` with exactly `bytes`, via a temporary file in the same folder and a rename.
tl::expected<void, std::string> WriteFileAtomic(const std::filesystem::path& target,
                                                std::span<const std::uint8_t> bytes,
                                                WriteSync sync = WriteSync::kNone);

/// The same for a target given as text, with the temporary file's name built in `tempScratch`
/// (kept by the caller between saves, so a save allocates nothing once warm).
tl::expected<void, std::string> WriteFileAtomic(const std::string& target, std::string& tempScratch,
                                                std::span<const std::uint8_t> bytes,
                                                WriteSync sync = WriteSync::kNone);

/// Reads a whole regular file; refuses files larger than `maxBytes` before allocating.
tl::expected<std::vector<std::uint8_t>, std::string>
ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes = kMaxReadFileBytes);

} // namespace orbisk
