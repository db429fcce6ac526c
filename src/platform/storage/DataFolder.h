#pragma once
// The per-user folder that holds every save file of the game.

#include "platform/storage/AtomicFile.h"
#include "platform/storage/SaveQueue.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbisk {

/// The per-user data folder: "/Cref/<Id>.sav", "/MainSaveLoad.dat", "/TavelCore.dat".
///
/// Every operation takes a name relative to the folder, with or without the
/// leading slash ("/Cref/money.sav" or "Cref/money.sav"), because the game
/// builds its paths as folder + "/Name". Names may not climb out with "..".
///
/// Saving must never stop play: a failed Write returns false and the game
/// carries on with what it holds in memory. The player is told once per
/// session that saves cannot be written and why, and again only when every
/// save that failed has been written since, or when saving starts failing for
/// another reason: a payout can rewrite the same files every frame, so a
/// broken disk would otherwise bury the log, and one kind of save that works
/// (the board's) says nothing about another that still fails (the variables').
///
/// Anything but a folder where a save folder goes (a file named "Cref", a
/// link, a pipe) is set aside like a damaged save, "<name>.corrupt", with one
/// line, and the folder is made afresh: otherwise every save inside it fails.
class DataFolder {
public:
    /// Receives one line (no newline) per problem.
    using ReportSink = std::function<void(const std::string& line)>;
    /// Runs after each change to the folder's contents.
    using AfterWriteHook = std::function<void()>;

    struct Options {
        /// fdatasync each save and fsync its folder. Off: write + rename already
        /// survives a killed game, and on our test machine a synced save costs
        /// ~0.6 ms instead of ~0.2 ms, which puts a payout's two writes over 1 ms.
        bool syncEachWrite = false;
        /// Where write failures are reported; empty means stderr.
        ReportSink report;
        /// Called after every successful Write and MoveAside. The web build keeps
        /// the folder in browser storage and has to flush it soon after a change;
        /// natively nothing needs it.
        AfterWriteHook afterWrite;
    };

    /// The default root from environment values (empty means unset):
    /// $XDG_DATA_HOME/orbisk, else $HOME/.local/share/orbisk, else ./orbisk-data.
    static std::filesystem::path DefaultRoot(std::string_view xdgDataHome, std::string_view home);
    /// DefaultRoot from this process's environment; call once at start-up.
    static std::filesystem::path DefaultRootFromEnvironment();

    /// A folder at `root` (the runner's --data-dir or DefaultRoot()); nothing is created yet.
    explicit DataFolder(std::filesystem::path root);
    /// The same, with sync, report and flush settings.
    DataFolder(std::filesystem::path root, Options options);

    /// The root without a trailing slash, ready for Path() + "/Name".
    const std::string& Path() const { return rootText_; }

    /// True if `name` is a regular file.
    bool FileExists(std::string_view name) const;
    /// What stands at `name` when it is neither missing nor a plain regular file ("a folder",
    /// "a symbolic link", "a named pipe", "a device"...); empty otherwise. Links are not followed:
    /// a save must be the folder's own file, or an atomic write would replace the link anyway.
    std::string OddEntry(std::string_view name) const;
    /// True if `name` is a folder.
    bool DirectoryExists(std::string_view name) const;
    /// Creates the folder `name` and any missing parents ("" or "/" for the root itself).
    tl::expected<void, std::string> CreateDirectory(std::string_view name) const;

    /// Creates the folder `name` unless this data folder already made or saw it during the run; anything
    /// else standing in its place (or in a parent's) is set aside first and told.
    tl::expected<void, std::string> EnsureFolder(std::string_view name);

    /// The whole content of `name`.
    tl::expected<std::vector<std::uint8_t>, std::string> Read(std::string_view name) const;
    /// Atomically replaces `name` (creating its folders); false on failure (told once a session, see above).
    bool Write(std::string_view name, std::span<const std::uint8_t> bytes);
    /// Removes the temporary files that runs killed mid-save left behind (our own naming pattern only,
    /// never those of this process); returns how many went. Call once at start-up.
    int RemoveStaleTemporaries();
    /// Moves the file `from` over `to` in one step (creating the folder of `to`); the error names both.
    tl::expected<void, std::string> Rename(std::string_view from, std::string_view to);
    /// Removes the file `name`; a missing one is no error.
    tl::expected<void, std::string> Remove(std::string_view name);
    /// Removes the folder `name` and all it holds; a missing one is no error. Never the data folder itself.
    tl::expected<void, std::string> RemoveFolder(std::string_view name);
    /// Renames a bad save to "<name>.corrupt" (or "<name>.N.corrupt" if taken); returns the new name.
    tl::expected<std::string, std::string> MoveAside(std::string_view name);

    /// Saves of this folder's files that wait for the end of the frame (the engine writes them).
    SaveQueue& FrameEndSaves() { return frameEndSaves_; }

    /// Tells the player about a problem with one save (a damaged file set aside, say), through the report
    /// sink.
    void Report(std::string_view name, const std::string& problem) const;

private:
    bool KnowsFolder(std::string_view relativeFolder) const;
    tl::expected<std::filesystem::path, std::string> Resolve(std::string_view name) const;
    void SetAsideWhatIsNoFolder(std::string_view relativeFolder);
    void ReportWriteFailure(const std::string& error, std::string_view relative = {});
    void ReportWriteSuccess(std::string_view relative);
    void Tell(const std::string& line) const;
    void AfterChange() const;

    std::filesystem::path root_;
    std::string rootText_;
    Options options_;
    // Whether saves are failing now, and the reason last told to the player.
    bool writesFailing_ = false;
    std::string failureTold_;
    // The saves (relative names) whose last write failed; "again" waits until none is left.
    std::vector<std::string> failingSaves_;
    // Folders known to exist (relative names), and buffers reused by every save.
    std::vector<std::string> knownFolders_;
    std::string pathScratch_;
    std::string tempScratch_;
    SaveQueue frameEndSaves_;
};

} // namespace orbisk
