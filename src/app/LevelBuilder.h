#pragma once
// Level templates: a level file describes a level, and its builder function
// makes the level's tree of objects from that description.
//
//   {"name": "Orbisk Board"}
//
// The description is read and checked when the game's data loads, so a bad
// level file stops the game at start with a message, never mid-run.

#include "platform/data/JsonField.h"
#include "platform/scene/Scene.h"

#include <string>

namespace orbisk {

/// What a level file says about its level.
struct LevelDescription {
    std::string file;
    std::string name;
};

/// Reads and checks a level file.
LoadResult<LevelDescription> ReadLevelDescription(const JsonDocument& doc);
/// The template that builds the described level: a root with the level manager and one child per manager.
Template MakeLevelTemplate(LevelDescription description);

} // namespace orbisk
