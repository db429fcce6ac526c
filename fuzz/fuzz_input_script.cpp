// An input script, whatever it holds, read and then played on the real game.
//
// The input is the script file's text. The script reader must refuse it with
// a message or accept it; an accepted script is played as the runners play
// one, through their frame loop, on a fresh game of the default level: the
// logo in long steps, then short ones until a little after the last event.
// A script may name slots, cards and operations that do not exist; the loop
// then stops with a message, as a runner would, and that is no fault.

#include "FuzzGame.h"

#include "app/FrameLoop.h"
#include "app/GameScenes.h"
#include "app/InputScript.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using orbisk::fuzz::ScratchFolder;

// The logo in the clock's longest steps; then steps short enough for a drag's down, move and
// up to land in frames of their own, up to where the board events of the test scripts end.
constexpr float kLogoStep = 1.0f / 3.0f;
constexpr float kBoardStep = 1.0f / 10.0f;
constexpr double kScriptEnd = 7.0;
// Played after the last event, so that its drop, merge or purchase plays out.
constexpr double kAfterLastEvent = 0.3;

ScratchFolder& Scratch() {
    static ScratchFolder folder("script");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = orbisk::ParseJson(text, "script.json");
    if (!doc) return 0;
    auto events = orbisk::ReadInputScript(**doc);
    if (!events || events->empty()) return 0;
    const double end = std::min(kScriptEnd, events->back().t + kAfterLastEvent);

    ScratchFolder& scratch = Scratch();
    scratch.Clear();
    auto game = orbisk::fuzz::StartQuietGame(scratch.Path());
    if (!game) std::abort(); // the game's own data always loads
    orbisk::FrameLoop loop(*game, orbisk::ScriptPlayer(std::move(*events)), std::nullopt);
    orbisk::Engine& engine = game->GetEngine();
    while (engine.GetClock().Time() < end) {
        const bool inLogo = engine.ActiveSceneIndex() == orbisk::kLogoScene;
        if (!loop.Step(inLogo ? kLogoStep : kBoardStep)) return 0;
    }
    return 0;
}
