#pragma once
// Builders for the game's feedback that is drawn: the coins that fly into
// the money bar. The game scene makes the coins once; each level, when it
// is built, hands them to its lines and locks.

#include "platform/scene/Scene.h"

namespace orbisk {

/// Makes the canvas and the pool of coins that fly into `barCoin` (the money bar's coin on the game UI).
void BuildCoinBurst(Scene& scene, SceneObject& barCoin);
/// Hands the scene's coins to the payouts and locks below `level` (nothing when the scene has none).
void WireCoinBurst(Scene& scene, SceneObject& level);

} // namespace orbisk
