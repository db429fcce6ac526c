#pragma once
// Runs the game without a window for a fixed number of frames or seconds of
// game time, with a fixed frame step, then writes the state dump.

#include "app/CommandLine.h"

namespace orbisk {

/// Runs headless; returns the process exit code (0 on success).
int RunHeadless(const CommandLine& cl);

} // namespace orbisk
