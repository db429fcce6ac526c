#pragma once
// The kit level's template: the counter level and everything of the
// framework's kit around it, built from the kit level file (KitLevel.h).
//
// The world (seen through the board camera): a road whose runner the side
// mover steers, an obstacle shuttling between two points, and a chest that
// opens while it is held. The UI: a status card, the shared-variable tester,
// on-screen toggles for the modifier keys, the leaderboard button, the coin
// layer, the start cover and the leaderboard itself.

#include "app/LevelDescription.h"
#include "platform/scene/Scene.h"

namespace orbisk {

/// Sorting order of the kit's own canvas (the game's UI is below it) and of its start cover.
constexpr int kKitUiSortingOrder = 2;
constexpr int kKitCoverSortingOrder = 5;

/// The template that builds the kit level a description holds (`description.kit` must be set).
Template MakeKitLevelTemplate(LevelDescription description);

} // namespace orbisk
