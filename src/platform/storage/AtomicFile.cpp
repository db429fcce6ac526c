#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <system_error>

namespace orbisk {
namespace {

// How much more a read asks for at a time once a file turns out larger than fstat said.
constexpr std::uintmax_t kReadGrowBytes = std::uintmax_t{64} * 1024;

std::string OsError(int err) { return std::generic_category().message(err); }

std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

tl::unexpected<std::string> SaveFailure(const std::filesystem::path& target, const std::string& step,
                                        int err) {
    return tl::unexpected("cannot save " + Quoted(target) + ": " + step + ": " + OsError(err));
}

tl::unexpected<std::string> ReadFailure(const std::filesystem::path& path, const std::string& why) {
    return tl::unexpected("cannot read " + Quoted(path) + ": " + why);
}

int OpenRetrying(const char* p, int flags, mode_t mode = 0) {
    for (;;) {
        const int fd = ::open(p, flags, mode);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

int OpenRetrying(const std::filesystem::path& p, int flags, mode_t mode = 0) {
    return OpenRetrying(p.c_str(), flags, mode);
}

// Returns 0 or the errno of the write that failed. A short write is not an
// error by itself (signals, pipes), so we keep going until every byte is in.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // No progress and no error: nothing would change on a retry, so call it a full disk.
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Makes the rename itself survive a power cut. Filesystems that cannot sync a
// folder say EINVAL; there is nothing more we can do there, so that is fine.
int SyncFolder(const std::filesystem::path& folder) {
    const int fd = OpenRetrying(folder.empty() ? std::filesystem::path(".") : folder,
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err == EINVAL ? 0 : err;
}

} // namespace

tl::expected<void, std::string> WriteFileAtomic(const std::string& target, std::string& temp,
                                                std::span<const std::uint8_t> bytes, WriteSync sync) {
    const std::size_t slash = target.rfind('/');
    const std::string_view file =
        slash == std::string::npos ? std::string_view(target) : std::string_view(target).substr(slash + 1);
    if (file.empty() || file == "." || file == "..") {
        return tl::unexpected("cannot save " + Quoted(target) + ": the path names a folder, not a file");
    }
    // Same folder as the target, so the final rename never crosses a filesystem.
    // Dot-prefixed so a folder listing of saves does not pick it up as a save.
    // Built in the caller's buffer: a save every payout should not allocate.
    temp.assign(target, 0, slash == std::string::npos ? 0 : slash + 1);
    temp += '.';
    temp.append(file);
    temp += ".tmp-";
    char pid[24];
    const int pidLength = std::snprintf(pid, sizeof pid, "%ld", static_cast<long>(::getpid()));
    temp.append(pid, pidLength > 0 ? static_cast<std::size_t>(pidLength) : 0);

    constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    int fd = OpenRetrying(temp.c_str(), kCreate, 0644);
    if (fd < 0 && errno == EEXIST) {
        // Left by an earlier run that was killed mid-save and happened to have our pid.
        ::unlink(temp.c_str());
        fd = OpenRetrying(temp.c_str(), kCreate, 0644);
    }
    if (fd < 0) return SaveFailure(target, "cannot create temporary file " + Quoted(temp), errno);

    // What failed, named only when something did.
    const char* step = "cannot write temporary file ";
    int err = WriteAll(fd, bytes);
    if (err == 0 && sync == WriteSync::kDurable && ::fdatasync(fd) != 0) {
        err = errno;
        step = "cannot flush temporary file ";
    }
    // Some filesystems only report a failed write at close, so close counts too.
    if (::close(fd) != 0 && err == 0) {
        err = errno;
        step = "cannot close temporary file ";
    }
    if (err != 0) {
        ::unlink(temp.c_str());
        return SaveFailure(target, step + Quoted(temp), err);
    }

    if (::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return SaveFailure(target, "cannot move " + Quoted(temp) + " over it", err);
    }
    if (sync == WriteSync::kDurable) {
        err = SyncFolder(std::filesystem::path(target).parent_path());
        if (err != 0) return SaveFailure(target, "saved, but cannot flush its folder", err);
    }
    return {};
}

tl::expected<void, std::string> WriteFileAtomic(const std::filesystem::path& target,
                                                std::span<const std::uint8_t> bytes, WriteSync sync) {
    if (!target.has_filename()) {
        return tl::unexpected("cannot save " + Quoted(target) + ": the path names a folder, not a file");
    }
    std::string temp;
    return WriteFileAtomic(target.string(), temp, bytes, sync);
}

tl::expected<std::vector<std::uint8_t>, std::string> ReadWholeFile(const std::filesystem::path& path,
                                                                   std::uintmax_t maxBytes) {
    // Keep the cap inside size_t so the buffer arithmetic below holds on 32-bit web builds too.
    maxBytes = std::min<std::uintmax_t>(maxBytes, std::numeric_limits<std::size_t>::max() - 1);

    const int fd = OpenRetrying(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ReadFailure(path, OsError(errno));

    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return ReadFailure(path, OsError(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadFailure(path, S_ISDIR(st.st_mode) ? OsError(EISDIR) : "not a regular file");
    }
    const auto size = static_cast<std::uintmax_t>(std::max<off_t>(st.st_size, 0));
    const std::string tooLarge = "larger than the " + std::to_string(maxBytes) + "-byte limit for save files";
    if (size > maxBytes) {
        ::close(fd);
        return ReadFailure(path, std::to_string(size) + " bytes, " + tooLarge);
    }

    // One byte of room past the reported size: the read that finds it empty is our EOF.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == out.size()) {
            // The file grew since fstat, or reports no size at all (as /proc files do).
            if (got > maxBytes) {
                ::close(fd);
                return ReadFailure(path, tooLarge);
            }
            const std::uintmax_t step = std::min<std::uintmax_t>(kReadGrowBytes, maxBytes - got) + 1;
            out.resize(got + static_cast<std::size_t>(step));
        }
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return ReadFailure(path, OsError(err));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    return out;
}

} // namespace orbisk
