/*
 * Swaps the game's saves for a new set in three stages, so that a kill in between can be recovered
 * from. The new files are first written to a staging folder, then a marker lists what to do with
 * each known save, and only then are saves moved or removed. Before the marker stands no save is
 * touched; while it stands its steps can be run again. ReplaceSaves runs the stages in order, and
 * RecoverSaveReplacement deals with what a stopped run left, so it must come before the saves are
 * read, or a mix of old and new could load.
 */
#include "platform/storage/SaveReplacement.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace orbisk {
namespace {

// The marker's first line; the steps follow, one a line.
constexpr std::string_view kMarkerTitle = "orbisk save replacement 1";
// The trailing space belongs to the word, so what follows it on the line is exactly the save's
// name.
constexpr std::string_view kPut = "put ";
constexpr std::string_view kDrop = "drop ";

// The name brings its own leading slash, so no separator is added.
std::string StagedName(std::string_view name) { return std::string(kStagedSavesFolder) + std::string(name); }

// Compares the text exactly: "Cref/money.sav" does not match "/Cref/money.sav".
bool Knows(std::span<const std::string> known, std::string_view name) {
    return std::find(known.begin(), known.end(), name) != known.end();
}

// The pointer leads into the caller's `files` and is null when no entry has the name.
const BundleEntry* EntryNamed(std::span<const BundleEntry> files, std::string_view name) {
    for (const BundleEntry& e : files)
        if (e.name == name) return &e;
    return nullptr;
}

// One marker line: `put` moves the staged file over the save, otherwise the save is removed.
struct Step {
    bool put = false;
    std::string name;
};

// Parses the whole marker before any step is carried out, so a bad line anywhere is found while
// the saves are still untouched.
tl::expected<std::vector<Step>, std::string> ReadMarker(DataFolder& folder) {
    auto bytes = folder.Read(kReplacementMarker);
    if (!bytes) return tl::unexpected(bytes.error());
    const std::string text(bytes->begin(), bytes->end());
    std::vector<Step> steps;
    std::size_t at = 0;
    bool titled = false;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A last line without a newline still counts; `at` then lands past the end and the loop
        // stops.
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + at, end - at);
        at = end + 1;
        if (!titled) {
            if (line != kMarkerTitle)
                return tl::unexpected(std::string("the marker is not one the game wrote"));
            titled = true;
            continue;
        }
        Step step;
        if (line.substr(0, kPut.size()) == kPut) {
            step.put = true;
            step.name = line.substr(kPut.size());
        } else if (line.substr(0, kDrop.size()) == kDrop) {
            step.name = line.substr(kDrop.size());
        } else {
            return tl::unexpected("the marker holds a line the game never writes: '" + std::string(line) +
                                  "'");
        }
        // These names go straight to Remove and Rename, so they pass the same test as names in a
        // save code.
        if (!IsPlainSaveName(step.name))
            return tl::unexpected("the marker names '" + step.name + "', which is not a save");
        steps.push_back(std::move(step));
    }
    // Reached without a title only when the file has no bytes. A title alone is valid and gives no
    // steps.
    if (!titled) return tl::unexpected(std::string("the marker is empty"));
    return steps;
}

} // namespace

tl::expected<void, std::string> StageSaveReplacement(DataFolder& folder, std::span<const BundleEntry> files,
                                                     std::span<const std::string> known) {
    // All names are checked before the first write, so a refused set leaves the folder as it was.
    for (const BundleEntry& e : files)
        if (!Knows(known, e.name) || !IsPlainSaveName(e.name))
            return tl::unexpected("'" + e.name + "' is not a save of this game");
    // Whatever an earlier import left unfinished is not part of this one.
    if (auto cleared = folder.RemoveFolder(kStagedSavesFolder); !cleared) return cleared;
    // One failed write gives up the whole set, since a partial one must never be committed.
    for (const BundleEntry& e : files)
        if (!folder.Write(StagedName(e.name), e.bytes)) {
            (void)folder.RemoveFolder(kStagedSavesFolder);
            return tl::unexpected("cannot write the new saves into " + folder.Path());
        }
    return {};
}

// Needs the files staged first. It writes a line for each known save, not just for each file: with
// "/A.sav" and "/B.sav" known and only "/A.sav" in `files`, the marker reads "put /A.sav" and
// "drop /B.sav" after its title.
tl::expected<void, std::string> CommitSaveReplacement(DataFolder& folder, std::span<const BundleEntry> files,
                                                      std::span<const std::string> known) {
    std::string marker(kMarkerTitle);
    for (const std::string& name : known) {
        // ReadMarker refuses the whole marker over one such name, so it is left out here.
        if (!IsPlainSaveName(name)) continue;
        marker += '\n';
        marker += EntryNamed(files, name) ? kPut : kDrop;
        marker += name;
    }
    marker += '\n';
    const auto* begin = reinterpret_cast<const std::uint8_t*>(marker.data());
    // This write is the turning point. It replaces the marker atomically, so a kill leaves either
    // no new marker or a complete one.
    if (!folder.Write(kReplacementMarker, std::span<const std::uint8_t>(begin, marker.size()))) {
        (void)folder.RemoveFolder(kStagedSavesFolder);
        return tl::unexpected("cannot write the new saves into " + folder.Path());
    }
    return {};
}

// Can be run again after a kill: removing a missing save is no error, and a file already moved is
// skipped. An error returns early with the marker still in place.
tl::expected<void, std::string> ApplySaveReplacement(DataFolder& folder) {
    auto steps = ReadMarker(folder);
    if (!steps) return tl::unexpected(steps.error());
    for (const Step& step : *steps) {
        if (!step.put) {
            if (auto removed = folder.Remove(step.name); !removed) return removed;
            continue;
        }
        // Moved already by an earlier try that a kill stopped: the save is the new one.
        if (!folder.FileExists(StagedName(step.name))) continue;
        if (auto moved = folder.Rename(StagedName(step.name), step.name); !moved) return moved;
    }
    // The marker goes first: once it is gone the staging folder is only leftovers.
    if (auto removed = folder.Remove(kReplacementMarker); !removed) return removed;
    return folder.RemoveFolder(kStagedSavesFolder);
}

// An error from the first two stages leaves the old saves untouched; one from the last may come
// after some steps are done.
tl::expected<void, std::string> ReplaceSaves(DataFolder& folder, std::span<const BundleEntry> files,
                                             std::span<const std::string> known) {
    if (auto staged = StageSaveReplacement(folder, files, known); !staged) return staged;
    if (auto committed = CommitSaveReplacement(folder, files, known); !committed) return committed;
    return ApplySaveReplacement(folder);
}

// Gives the line to tell the player, or nothing when no import was left behind.
std::optional<std::string> RecoverSaveReplacement(DataFolder& folder) {
    const std::string root = folder.Path();
    // The marker is looked for before the folder: a stopped apply leaves both, and clearing the
    // folder first would lose staged files the marker still needs.
    if (folder.FileExists(kReplacementMarker)) {
        if (auto applied = ApplySaveReplacement(folder); !applied) {
            // Not a marker this game wrote whole: the replacement cannot be finished, so it is dropped.
            (void)folder.MoveAside(kReplacementMarker);
            (void)folder.RemoveFolder(kStagedSavesFolder);
            return "orbisk: " + root + ": an interrupted save import could not be finished (" +
                   applied.error() + "); kept the saves as they are";
        }
        return "orbisk: " + root + ": finished the save import that was interrupted";
    }
    // Without a marker no step is pending, so the staged files have no more use.
    if (folder.DirectoryExists(kStagedSavesFolder)) {
        (void)folder.RemoveFolder(kStagedSavesFolder);
        return "orbisk: " + root +
               ": a save import was interrupted before it replaced anything; kept the game";
    }
    return std::nullopt;
}

} // namespace orbisk
