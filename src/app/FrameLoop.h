#pragma once
// The frame every runner plays. The headless run, the window and the web page
// differ only in what drives them: a fixed step, the window's clock and buffer
// swaps, the browser's animation-frame callback. What happens in a frame is the
// same for all of them: the script's events that are due go into the input,
// then the engine runs the frame. The loop also counts frames towards the end
// of a run that has one, and ends the run with the state dump the command line
// asks for.

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/InputScript.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace orbisk {

/// Plays frames of one `Game` for whichever platform drives it.
class FrameLoop {
public:
    /// A loop over `game` that plays `script`, if any, and ends after `frameLimit` frames
    /// (without one, when its platform stops calling it).
    FrameLoop(Game& game, std::optional<ScriptPlayer> script, std::optional<std::int64_t> frameLimit);

    /// Plays one frame of `dt` seconds; the error, a one-line message, is a script event
    /// that cannot be carried out.
    tl::expected<void, std::string> Step(float dt);
    /// True once the frame limit is reached.
    bool Finished() const { return frameLimit_ && frames_ >= *frameLimit_; }
    /// Frames played so far.
    std::int64_t Frames() const { return frames_; }

    /// Ends the run: writes the state dump if `cl` asks for one; the error is a one-line message.
    tl::expected<void, std::string> Finish(const CommandLine& cl);

private:
    Game* game_;
    std::optional<ScriptPlayer> script_;
    std::optional<std::int64_t> frameLimit_;
    std::int64_t frames_ = 0;
};

} // namespace orbisk
