#pragma once
// The state dump's "kit" key, present while the kit level runs: the counter
// level, the scores and money, the leaderboard's rows and ranks, the live
// coins and floating texts, the chest, the movers, the start cover, the
// recording hand and where the on-screen buttons are.

#include <nlohmann/json.hpp>

#include <optional>

namespace orbisk {

class Engine;

/// The kit's state, or nothing when the kit level does not run. Screen points are divided by
/// `pixelRatio` (the page's device pixels per CSS pixel).
std::optional<nlohmann::json> DumpKit(Engine& engine, double pixelRatio = 1);
/// The recording hand's state (null without a hand), which any level may show.
nlohmann::json DumpRecordingHand(Engine& engine);

} // namespace orbisk
