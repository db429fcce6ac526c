#pragma once
// The state dump's "ui" keys for the guide, the settings and the feedback:
// the guide's step and where its hand points, which panels are open, the
// sound and vibration switches, what sounds were played, the coins thrown,
// and the screen rectangles of the settings' controls (so a browser test can
// press them as a finger would). Screen points are y down from the top-left
// corner, in pixels of the drawing surface divided by `pixelRatio` (CSS
// pixels on the web page), as in the rest of "ui".

#include "app/Game.h"

#include <nlohmann/json.hpp>

namespace orbisk {

/// Adds the guide's, the settings' and the sounds' keys to `ui` (an object other keys may share).
void AddUiState(Game& game, nlohmann::json& ui, double pixelRatio = 1);

} // namespace orbisk
