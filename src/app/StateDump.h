#pragma once
// The JSON picture of a run that tests, replays and balancing tools read:
//   {"frames": N, "time": seconds, "scene": {...},
//    "crefs": [{"Id": "money", "kind": "DOUBLE", "value": 0}],
//    "level": {"currentLevelIndex": 0, "name": "..."},
//    "play": {"purchases": [...], "complete": [...]}}  (app/PlayLog.h)
// Each subsystem adds its own section under its own key; the keys are a
// contract with our tools, so they do not change.

//
// Every runner dumps through here, so the headless run, the window and the web
// page show the same keys; only the text layout differs (the page takes it on
// one line).

#include "app/Game.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <string>

namespace orbisk {

/// The state of the running `game`, with what its haptic backend played. Screen places in "ui"
/// are divided by `pixelRatio` (the web page's device pixels per CSS pixel).
nlohmann::json DumpState(Game& game, double pixelRatio = 1);

/// Writes `state` as indented JSON to the file `target`, or to standard output for "-".
/// Every write is checked; the error is a one-line message naming the target and the reason.
tl::expected<void, std::string> WriteStateDump(const nlohmann::json& state, const std::string& target);

} // namespace orbisk
