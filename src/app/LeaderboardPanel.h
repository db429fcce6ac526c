#pragma once
// The leaderboard's screen: a dimmed backdrop, a card with the level's and
// the best score, a window onto the scrolling list of rows (rank, name,
// score; the player's row white), the "updating" overlay and a close
// button. Built on a canvas of its own above the level's UI.

#include "app/KitLevel.h"
#include "platform/events/Callback.h"
#include "platform/scene/Scene.h"

namespace Tavel::UI::Leaderboard {
class LeaderboardController;
}

namespace orbisk {

/// Sorting order of the leaderboard's canvas: above the kit's own UI and its start cover.
constexpr int kLeaderboardSortingOrder = 6;

/// The template of one leaderboard row.
Template MakeLeaderboardRowTemplate(float rowSpacing);
/// Builds the leaderboard under `parent` (a canvas root); the controller starts hidden. Its close button
/// calls `onClose`.
Tavel::UI::Leaderboard::LeaderboardController& BuildLeaderboardPanel(Scene& scene, SceneObject& parent,
                                                                     const KitLevelDescription& kit,
                                                                     const Callback& onClose);

} // namespace orbisk
