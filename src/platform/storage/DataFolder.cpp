#include "platform/storage/DataFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace orbisk {
namespace {

namespace fs = std::filesystem;

std::string_view Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// "/Cref/money.sav" and "Cref/money.sav" mean the same file.
std::string_view StripLeadingSlashes(std::string_view name) {
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    return name;
}

// A save id comes from game data; "../" in one must not reach outside the folder.
bool ClimbsOut(std::string_view relative) {
    while (!relative.empty()) {
        const std::size_t slash = relative.find('/');
        if (relative.substr(0, slash) == "..") return true;
        if (slash == std::string_view::npos) break;
        relative.remove_prefix(slash + 1);
    }
    return false;
}

} // namespace

fs::path DataFolder::DefaultRoot(std::string_view xdgDataHome, std::string_view home) {
    // A relative XDG_DATA_HOME is invalid by the freedesktop rules and would
    // move the saves with the working directory, so it counts as unset.
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/') return fs::path(xdgDataHome) / "orbisk";
    if (!home.empty()) return fs::path(home) / ".local" / "share" / "orbisk";
    return fs::path(".") / "orbisk-data";
}

fs::path DataFolder::DefaultRootFromEnvironment() { return DefaultRoot(Env("XDG_DATA_HOME"), Env("HOME")); }

// Two constructors rather than a default argument: a nested struct with member
// initializers cannot be default-constructed inside its own class's declaration.
DataFolder::DataFolder(fs::path root) : DataFolder(std::move(root), Options{}) {}

DataFolder::DataFolder(fs::path root, Options options)
    : root_(std::move(root)), options_(std::move(options)) {
    // An empty root would turn "/Cref/x.sav" into an absolute path at the top of the disk.
    if (root_.empty()) root_ = ".";
    rootText_ = root_.string();
    // "/" becomes "", which still makes Path() + "/Name" right.
    while (!rootText_.empty() && rootText_.back() == '/') rootText_.pop_back();
}

tl::expected<fs::path, std::string> DataFolder::Resolve(std::string_view name) const {
    const std::string_view relative = StripLeadingSlashes(name);
    if (ClimbsOut(relative)) {
        return tl::unexpected("'" + std::string(name) + "': the name reaches outside the data folder " +
                              rootText_);
    }
    if (relative.empty()) return rootText_.empty() ? fs::path("/") : fs::path(rootText_);
    return fs::path(rootText_ + "/" + std::string(relative));
}

bool DataFolder::FileExists(std::string_view name) const {
    const auto path = Resolve(name);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

std::string DataFolder::OddEntry(std::string_view name) const {
    const auto path = Resolve(name);
    if (!path) return {};
    std::error_code ec;
    switch (fs::symlink_status(*path, ec).type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular:
    case fs::file_type::none:
        return {};
    case fs::file_type::directory:
        return "a folder";
    case fs::file_type::symlink:
        return fs::exists(*path, ec) ? "a symbolic link" : "a symbolic link to nothing";
    case fs::file_type::fifo:
        return "a named pipe";
    case fs::file_type::block:
    case fs::file_type::character:
        return "a device";
    case fs::file_type::socket:
        return "a socket";
    default:
        return "something other than a file";
    }
}

bool DataFolder::DirectoryExists(std::string_view name) const {
    const auto path = Resolve(name);
    std::error_code ec;
    return path && fs::is_directory(*path, ec);
}

tl::expected<void, std::string> DataFolder::CreateDirectory(std::string_view name) const {
    const auto path = Resolve(name);
    if (!path) return tl::unexpected(path.error());
    std::error_code ec;
    fs::create_directories(*path, ec);
    if (ec) return tl::unexpected("cannot create folder '" + path->string() + "': " + ec.message());
    // No AfterChange: an empty folder holds nothing worth flushing, and the
    // Write that fills it flushes anyway.
    return {};
}

tl::expected<std::vector<std::uint8_t>, std::string> DataFolder::Read(std::string_view name) const {
    const auto path = Resolve(name);
    if (!path) return tl::unexpected(path.error());
    return ReadWholeFile(*path);
}

bool DataFolder::KnowsFolder(std::string_view relativeFolder) const {
    for (const std::string& f : knownFolders_)
        if (f == relativeFolder) return true;
    return false;
}

void DataFolder::SetAsideWhatIsNoFolder(std::string_view relativeFolder) {
    // The folder and each of its parents inside the data folder, outermost first.
    for (std::size_t end = 0; end != std::string_view::npos && end < relativeFolder.size();) {
        end = relativeFolder.find('/', end + 1);
        const std::string_view part = relativeFolder.substr(0, end);
        const auto path = Resolve(part);
        if (!path) return;
        std::error_code ec;
        const fs::file_type type = fs::symlink_status(*path, ec).type();
        if (ec || type == fs::file_type::not_found || type == fs::file_type::directory) continue;
        const std::string what = type == fs::file_type::regular ? std::string("a file") : OddEntry(part);
        auto moved = MoveAside(part);
        Report(part, what + " stands where the save folder should be; saves go to a new folder; it " +
                         (moved ? "is now " + *moved : "could not be moved aside (" + moved.error() + ")"));
        return;
    }
}

tl::expected<void, std::string> DataFolder::EnsureFolder(std::string_view name) {
    const std::string_view relative = StripLeadingSlashes(name);
    if (KnowsFolder(relative)) return {};
    if (!relative.empty()) SetAsideWhatIsNoFolder(relative);
    if (auto made = CreateDirectory(name); !made) return made;
    knownFolders_.emplace_back(relative);
    return {};
}

bool DataFolder::Write(std::string_view name, std::span<const std::uint8_t> bytes) {
    const std::string_view relative = StripLeadingSlashes(name);
    if (ClimbsOut(relative) || relative.empty()) {
        const auto path = Resolve(name);
        ReportWriteFailure(path ? "cannot save '" + path->string() + "': the name is not a file"
                                : "cannot save " + path.error());
        return false;
    }
    // The folders may be missing on a first launch, or because the player
    // cleared them. Folders seen once are not checked again: a save every
    // payout then costs no stat and no allocation; if one vanished meanwhile,
    // the write fails and is retried once after making the folders again.
    const std::size_t slash = relative.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : relative.substr(0, slash);
    if (auto made = EnsureFolder(folder); !made) { // "" is the data folder itself
        ReportWriteFailure("cannot save '" + rootText_ + "/" + std::string(relative) + "': " + made.error(),
                           relative);
        return false;
    }
    pathScratch_.assign(rootText_);
    pathScratch_ += '/';
    pathScratch_.append(relative);
    const WriteSync sync = options_.syncEachWrite ? WriteSync::kDurable : WriteSync::kNone;
    auto written = WriteFileAtomic(pathScratch_, tempScratch_, bytes, sync);
    if (!written) {
        knownFolders_.clear();
        if (EnsureFolder(folder)) written = WriteFileAtomic(pathScratch_, tempScratch_, bytes, sync);
    }
    if (!written) {
        ReportWriteFailure(written.error(), relative);
        return false;
    }
    ReportWriteSuccess(relative);
    AfterChange();
    return true;
}

tl::expected<std::string, std::string> DataFolder::MoveAside(std::string_view name) {
    const auto from = Resolve(name);
    if (!from) return tl::unexpected(from.error());
    if (StripLeadingSlashes(name).empty()) {
        return tl::unexpected("cannot move the data folder " + rootText_ + " itself aside");
    }
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(*from, ec))) {
        return tl::unexpected("cannot move '" + from->string() +
                              "' aside: " + (ec ? ec.message() : std::string("it does not exist")));
    }

    // Every bad save is kept for a bug report, so an earlier one is never
    // overwritten: take the first free name. The check and the rename are two
    // steps, which is fine while only one game runs on this folder.
    constexpr int kMaxAttempts = 1000;
    for (int n = 0; n < kMaxAttempts; ++n) {
        std::string aside = std::string(name) + (n == 0 ? "" : "." + std::to_string(n)) + ".corrupt";
        const auto to = Resolve(aside);
        if (!to) return tl::unexpected(to.error());
        const fs::file_status st = fs::symlink_status(*to, ec);
        if (fs::exists(st)) continue;
        if (st.type() != fs::file_type::not_found) {
            return tl::unexpected("cannot move '" + from->string() + "' aside: cannot check '" +
                                  to->string() + "': " + ec.message());
        }
        fs::rename(*from, *to, ec);
        if (ec) {
            return tl::unexpected("cannot move '" + from->string() + "' aside to '" + to->string() +
                                  "': " + ec.message());
        }
        AfterChange();
        return aside;
    }
    return tl::unexpected("cannot move '" + from->string() + "' aside: " + std::to_string(kMaxAttempts) +
                          " earlier .corrupt copies are already there");
}

tl::expected<void, std::string> DataFolder::Rename(std::string_view from, std::string_view to) {
    const auto source = Resolve(from);
    const auto target = Resolve(to);
    if (!source) return tl::unexpected(source.error());
    if (!target) return tl::unexpected(target.error());
    const std::string_view relative = StripLeadingSlashes(to);
    const std::size_t slash = relative.rfind('/');
    if (slash != std::string_view::npos)
        if (auto made = EnsureFolder(relative.substr(0, slash)); !made) return made;
    std::error_code ec;
    fs::rename(*source, *target, ec);
    if (ec)
        return tl::unexpected("cannot move '" + source->string() + "' to '" + target->string() +
                              "': " + ec.message());
    AfterChange();
    return {};
}

tl::expected<void, std::string> DataFolder::Remove(std::string_view name) {
    const auto path = Resolve(name);
    if (!path) return tl::unexpected(path.error());
    std::error_code ec;
    if (!fs::remove(*path, ec) && ec)
        return tl::unexpected("cannot remove '" + path->string() + "': " + ec.message());
    AfterChange();
    return {};
}

tl::expected<void, std::string> DataFolder::RemoveFolder(std::string_view name) {
    const auto path = Resolve(name);
    if (!path) return tl::unexpected(path.error());
    const std::string_view relative = StripLeadingSlashes(name);
    if (relative.empty()) return tl::unexpected("cannot remove the data folder " + rootText_ + " itself");
    std::error_code ec;
    fs::remove_all(*path, ec);
    if (ec) return tl::unexpected("cannot remove '" + path->string() + "': " + ec.message());
    // The folder may come back later (a save made again): it must be made again then.
    knownFolders_.clear();
    AfterChange();
    return {};
}

namespace {

/// The cause in a save error ("cannot save 'X': cannot create ...: Permission denied" gives
/// "Permission denied"), so that failures of different files for one cause count as one problem.
std::string_view CauseOf(std::string_view error) {
    const std::size_t colon = error.rfind(": ");
    return colon == std::string_view::npos ? error : error.substr(colon + 2);
}

bool IsOurTemporary(std::string_view name, std::string_view ownPid) {
    // ".<file>.tmp-<pid>", as WriteFileAtomic names them.
    const std::size_t mark = name.rfind(".tmp-");
    if (name.size() < 2 || name[0] != '.' || mark == std::string_view::npos || mark < 2) return false;
    const std::string_view pid = name.substr(mark + 5);
    if (pid.empty() || pid == ownPid) return false;
    for (char c : pid)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

void DataFolder::ReportWriteFailure(const std::string& error, std::string_view relative) {
    // A name that can never be a file is told, but no later success waits for it.
    if (!relative.empty() &&
        std::find(failingSaves_.begin(), failingSaves_.end(), relative) == failingSaves_.end())
        failingSaves_.emplace_back(relative);
    const std::string_view cause = CauseOf(error);
    if (writesFailing_ && failureTold_ == cause) return;
    writesFailing_ = true;
    failureTold_.assign(cause);
    Tell("orbisk: saves cannot be written to " + rootText_ + ": " + error + "; playing on without saving");
}

void DataFolder::ReportWriteSuccess(std::string_view relative) {
    if (!writesFailing_) return;
    const auto failed = std::find(failingSaves_.begin(), failingSaves_.end(), relative);
    if (failed != failingSaves_.end()) failingSaves_.erase(failed);
    // One kind of save that works says nothing of another that still fails.
    if (!failingSaves_.empty()) return;
    writesFailing_ = false;
    failureTold_.clear();
    Tell("orbisk: saves can be written to " + rootText_ + " again");
}

void DataFolder::Tell(const std::string& line) const {
    if (options_.report) {
        options_.report(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

int DataFolder::RemoveStaleTemporaries() {
    char ownPid[24];
    const int length = std::snprintf(ownPid, sizeof ownPid, "%ld", static_cast<long>(::getpid()));
    const std::string_view own(ownPid, length > 0 ? static_cast<std::size_t>(length) : 0);
    int removed = 0;
    std::error_code ec;
    // Saves live in the folder itself and in its Cref/ folder; nothing deeper is ours.
    for (const fs::path& folder : {root_, root_ / "Cref"}) {
        fs::directory_iterator it(folder, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (!IsOurTemporary(name, own) || !it->is_regular_file(ec)) continue;
            if (fs::remove(it->path(), ec)) ++removed;
        }
        ec.clear();
    }
    return removed;
}

void DataFolder::Report(std::string_view name, const std::string& problem) const {
    const std::string line =
        "orbisk: " + rootText_ + "/" + std::string(StripLeadingSlashes(name)) + ": " + problem;
    if (options_.report) {
        options_.report(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void DataFolder::AfterChange() const {
    if (options_.afterWrite) options_.afterWrite();
}

} // namespace orbisk
