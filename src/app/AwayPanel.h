#pragma once
// The builder of earnings while away: the component that keeps the last-seen
// time and pays for the time the game was closed, and the "While you were
// away" panel it opens, on a canvas of its own above the level's UI.

#include "app/GameData.h"
#include "platform/scene/Scene.h"

namespace orbisk {

/// Canvas order of the panel: above the game's and the level's UI, so its backdrop takes every tap.
inline constexpr int kAwayPanelSortingOrder = 10;

/// Adds earnings while away and its panel to the game scene; nothing when the game data has no rule.
void BuildAwayEarnings(Scene& scene, const GameData& data);

} // namespace orbisk
