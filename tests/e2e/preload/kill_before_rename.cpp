// Stops a game the moment it is about to replace a save, for the kill tests. Loaded with
// LD_PRELOAD, it stands in front of rename(), the step that makes a written save take effect:
//
//   ORBISK_RENAME_UNDER=DIR   only renames onto a path inside DIR count (the data folder; the
//                             script check's own scratch folder is left out)
//   ORBISK_RENAME_LOG=FILE    each counted rename appends "N TARGET" to FILE
//   ORBISK_KILL_AT_RENAME=N   the Nth counted rename sends SIGKILL to the process instead
//
// A kill there leaves the disk exactly as a kill at any moment between the save before it and
// this one would, so one session played once per rename reaches every state a kill can leave.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using RenameFn = int (*)(const char*, const char*);

int counted = 0;

const char* Setting(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

bool Counts(const char* to) {
    const char* under = Setting("ORBISK_RENAME_UNDER");
    if (!under) return true;
    const std::size_t n = std::strlen(under);
    return std::strncmp(to, under, n) == 0 && to[n] == '/';
}

void Log(const char* to) {
    const char* file = Setting("ORBISK_RENAME_LOG");
    if (!file) return;
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char line[4096];
    const int length = std::snprintf(line, sizeof line, "%d %s\n", counted, to);
    if (length > 0)
        (void)!::write(fd, line, static_cast<std::size_t>(length) < sizeof line ? length : sizeof line - 1);
    ::close(fd);
}

} // namespace

extern "C" int rename(const char* from, const char* to) {
    static const RenameFn real = reinterpret_cast<RenameFn>(::dlsym(RTLD_NEXT, "rename"));
    if (to && Counts(to)) {
        ++counted;
        Log(to);
        if (const char* at = Setting("ORBISK_KILL_AT_RENAME"); at && std::atoi(at) == counted)
            ::kill(::getpid(), SIGKILL);
    }
    return real(from, to);
}
