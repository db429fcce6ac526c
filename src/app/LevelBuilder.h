#pragma once
// Level templates: the builder functions that make a level's tree of
// objects (managers, lines, slots, locks, tray, piece templates) from its
// checked description (LevelDescription.h).

#include "app/LevelDescription.h"
#include "platform/scene/Scene.h"

namespace orbisk {

/// Layers of the level's colliders, for ray masks.
enum class LevelLayer : int { Slot = 8, Number = 9, Unlock = 10 }; // 11: the conveyors (ConveyorBuilder.h)

/// The template that builds the described level.
Template MakeLevelTemplate(LevelDescription description);
/// The template of a piece of `level` (a child of whatever parent it is made under).
Template MakeNumberTemplate(int level);

} // namespace orbisk
