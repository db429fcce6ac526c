#pragma once
// Where the game manager finds the levels past its authored list. The data
// layer makes them (app/GeneratedLevels: a new board for every index, built
// by the rules in game.json), and core/ only sees this face, so the manager
// stays free of how a level is described or built.

#include "platform/scene/Scene.h"

/// Gives the template of a level past the authored ones, by its index.
class LevelSource {
public:
    virtual ~LevelSource() = default;
    /// The template of level `levelIndex`, or null when there is none for it. It stays valid until
    /// the next call.
    virtual const orbisk::Template* LevelAt(int levelIndex) = 0;

protected:
    LevelSource() = default;
    LevelSource(const LevelSource&) = default;
    LevelSource& operator=(const LevelSource&) = default;
};
