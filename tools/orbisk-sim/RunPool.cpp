/*
 * Starts this program again once per run and waits for the children, refilling free places as they
 * end. A map from process id to run name holds the children in progress; its size is the limit
 * check and its names serve the messages.
 */
#include "RunPool.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>

extern char** environ;

namespace orbisk::sim {

namespace {

// This program, as the system knows it: the children are the same binary.
constexpr const char* kSelf = "/proc/self/exe";

pid_t Spawn(const ChildRun& run) {
    std::vector<std::string> argv{"orbisk-sim"};
    argv.insert(argv.end(), run.args.begin(), run.args.end());
    std::vector<char*> raw;
    raw.reserve(argv.size() + 1);
    // The pointers lead into the strings of argv, which must stay unchanged until posix_spawn has
    // returned.
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, kSelf, nullptr, nullptr, raw.data(), environ) != 0) return -1;
    return pid;
}

} // namespace

// Needs jobs of at least 1, as ParseSimOptions ensures; with 0 nothing would start and the loop
// would not end.
int RunChildren(const std::vector<ChildRun>& runs, int jobs) {
    std::map<pid_t, std::string> running;
    std::size_t next = 0;
    int failed = 0;
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && static_cast<int>(running.size()) < jobs) {
            const pid_t pid = Spawn(runs[next]);
            if (pid < 0) {
                std::fprintf(stderr, "orbisk-sim: %s: could not start a process\n", runs[next].name.c_str());
                ++failed;
            } else {
                running[pid] = runs[next].name;
            }
            ++next;
        }
        // Reached when none of the remaining runs could be started: there is no child to wait for.
        if (running.empty()) continue;
        int status = 0;
        const pid_t done = ::waitpid(-1, &status, 0);
        if (done < 0) break;
        auto it = running.find(done);
        if (it == running.end()) continue;
        // A child ended by a signal counts as failed, just like one with a nonzero exit code.
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!ok) {
            std::fprintf(stderr, "orbisk-sim: %s failed\n", it->second.c_str());
            ++failed;
        }
        running.erase(it);
    }
    return failed;
}

} // namespace orbisk::sim
