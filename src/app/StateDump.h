#pragma once
// The JSON picture of a run that tests, replays and balancing tools read:
//   {"frames": N, "time": seconds, "scene": {...},
//    "crefs": [{"Id": "money", "kind": "DOUBLE", "value": 0}],
//    "level": {"currentLevelIndex": 0, "name": "..."}}
// Each subsystem adds its own section under its own key; the keys are a
// contract with our tools, so they do not change.

#include "app/GameData.h"
#include "effects/HapticRecorder.h"
#include "platform/engine/Engine.h"

#include <nlohmann/json.hpp>

namespace orbisk {

/// The state of `engine` running the game described by `data`.
nlohmann::json DumpState(Engine& engine, const GameData& data);
/// The same with what the haptic service played.
nlohmann::json DumpState(Engine& engine, const GameData& data,
                         const Tavel::Genericsystems::HapticRecorder* haptics);

} // namespace orbisk
