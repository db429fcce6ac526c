#pragma once
// Replacing the whole game in the data folder with another one (an imported
// save code) so that a kill at any moment leaves either the old game or the
// new one, never a mix of the two:
//
//   1. stage: every new file is written under "/Import.staged/<name>";
//   2. commit: "/Import.commit" is written (atomically), listing every save
//      name with what becomes of it: "put" the staged file, or "drop" the old
//      file the new game does not have. From here on the new game it is;
//   3. apply: each staged file is renamed over its save, each dropped save is
//      removed, then the marker goes, then the staging folder.
//
// A start finds what a kill left (RecoverSaveReplacement, before anything
// reads a save): a marker means step 3 runs again from the start, which is
// safe to repeat (a staged file already moved is simply not there any more);
// staged files without a marker are an import that never committed, and go.
// Files that are not saves (".corrupt" copies) are left alone.

#include "platform/storage/DataFolder.h"
#include "platform/storage/SaveBundle.h"

#include <tl/expected.hpp>

#include <optional>
#include <span>
#include <string>

namespace orbisk {

/// The staging folder and the commit marker inside the data folder.
inline constexpr const char* kStagedSavesFolder = "/Import.staged";
inline constexpr const char* kReplacementMarker = "/Import.commit";

/// Replaces every save named in `known` with the entry of `files` of that name, or removes it when
/// `files` has none; every name of `files` must be in `known`. On an error before the commit nothing
/// changed (the staged files are removed again); the error is a one-line message.
tl::expected<void, std::string> ReplaceSaves(DataFolder& folder, std::span<const BundleEntry> files,
                                             std::span<const std::string> known);

/// The steps of ReplaceSaves, for tests that stop between them as a kill would.
tl::expected<void, std::string> StageSaveReplacement(DataFolder& folder, std::span<const BundleEntry> files,
                                                     std::span<const std::string> known);
tl::expected<void, std::string> CommitSaveReplacement(DataFolder& folder, std::span<const BundleEntry> files,
                                                      std::span<const std::string> known);
tl::expected<void, std::string> ApplySaveReplacement(DataFolder& folder);

/// At start-up: finishes a committed replacement or drops one that never committed. Answers a line
/// for the player when it found one (nothing when there was none).
std::optional<std::string> RecoverSaveReplacement(DataFolder& folder);

} // namespace orbisk
