#pragma once
// The game's scenes, by build index: 0 the logo, 1 the game scene with the
// game manager, the main camera and the UI.

#include "app/GameData.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace orbisk {

/// Build index of the logo scene.
inline constexpr int kLogoScene = 0;
/// Build index of the game scene.
inline constexpr int kGameScene = 1;

/// Registers the logo and game scenes with the engine; `data` must outlive it.
void RegisterGameScenes(Engine& engine, GameData& data);
/// Adds the game camera that looks down on the board (and its virtual camera brain).
Camera& AddBoardCamera(Scene& scene);
/// Human name of a scene for the state dump.
const char* SceneName(int buildIndex);

} // namespace orbisk
