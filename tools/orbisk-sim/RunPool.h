#pragma once
// Runs several simulator runs side by side, one child process per run (the
// game keeps its managers in static `instance` fields, so one game per
// process), at most N at a time.

#include <string>
#include <vector>

namespace orbisk::sim {

/// One child's command line (without the program itself) and a name for messages.
struct ChildRun {
    std::string name;
    std::vector<std::string> args;
};

/// Runs every child of this same program, `jobs` at a time; returns how many failed.
int RunChildren(const std::vector<ChildRun>& runs, int jobs);

} // namespace orbisk::sim
