#pragma once
// Plays the game in a desktop window: real-time frames paced to the frame
// rate the game asks for, the mouse as the finger. With --screenshot it
// instead draws a fixed number of frames at a fixed step in a hidden window
// of the default phone size and saves the last one as a PNG. A frame is the
// one every runner plays (`FrameLoop`); this adds window events, drawing and
// swaps, and a --script plays into either kind of run.

#include "app/CommandLine.h"

namespace orbisk {

/// Runs the game in a window; returns the process exit code (0 on success).
int RunWindow(const CommandLine& cl);

} // namespace orbisk
