#pragma once
// Everything the game reads from its data folder at start: the shared
// variables, the game manager's settings and the level descriptions.
//
// assets/game.json:
//   {"crefs": "crefs.json",
//    "levels": ["levels/level0.json"], "generated": {...},
//    "currentLevelIndex": "currentLevelIndex", "rndLevelIndex": "rndLevelIndex",
//    "postGameAwakeEvent": "postGameAwake",
//    "loader": ["currentLevelIndex", "rndLevelIndex", "savesOfLevel"],
//    "away": {"lastSeen": "lastSeen", "minimumSeconds": 60, "incomeFraction": 0.5,
//             "capSeconds": 7200, "saveEverySeconds": 5},
//    "freshEachLevel": ["money", "moneyReal", ...], "savesOfLevel": "savesOfLevel"}
//
// "generated" (LevelGenerator.h) makes a new board for every index past the
// authored levels. A game without it plays "randomLevels" there instead (a
// list of level files drawn by rndLevelIndex; without one, the authored
// levels again).
// Without "away" the game pays nothing for the time it was closed.
// "freshEachLevel" and "savesOfLevel" are optional and go together: the
// variables that every level starts with at their defaults (the board save
// always starts afresh with them), and the saved index of the level they
// belong to (core/LevelSaves.h).

#include "app/LevelDescription.h"
#include "app/LevelGenerator.h"
#include "core/LastingLayer.h"
#include "core/LevelSaves.h"
#include "cref/CrefBrain.h"
#include "cref/Crefs.h"
#include "economy/AwayEarnings.h"
#include "platform/data/DataAsset.h"
#include "platform/data/LoadError.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class SaveExchange;

namespace orbisk {

class DataFolder;

/// The loaded data of a run; lives as long as the run.
struct GameData {
    AssetStore assets;
    Tavel::Cref::CrefBrain* brain = nullptr;
    Tavel::Cref::CrefINT* currentLevelIndex = nullptr;
    Tavel::Cref::CrefINT* rndLevelIndex = nullptr;
    Tavel::Cref::CrefEvent* postGameAwakeEvent = nullptr;
    /// The game manager's loader list; an authored null entry stays empty.
    std::vector<Tavel::Cref::CrefBase*> loader;
    std::vector<LevelDescription> levels;
    std::vector<LevelDescription> randomLevels;
    /// What makes the levels past the authored ones, when game.json has rules for them.
    std::optional<LevelGenerator> generated;
    /// The rule of earnings while away, when the game has one.
    std::optional<AwayRule> away;
    /// The last-seen time the rule keeps (set with `away`).
    Tavel::Cref::CrefLONG* lastSeen = nullptr;
    /// The production speed and the rounds a payment takes, which the away earnings read the
    /// board's idle income through (set with `away`).
    Tavel::Cref::CrefFLOAT* awaySpeed = nullptr;
    Tavel::Cref::CrefINT* awayRounds = nullptr;
    /// What starts afresh with each level; unused without "savesOfLevel".
    LevelSaves levelSaves;
    /// What lasts between boards, when the game has a "lasting" section.
    std::optional<LastingLayer> lasting;
    /// The recording hand is shown over every level (--hand, ?hand=1 on the page).
    bool recordingHand = false;
    /// Where the settings' save buttons export and import (set by the run, app/SaveTransfer).
    SaveExchange* saves = nullptr;
};

/// When the level files are read: with the rest, or later by `LoadGameLevels` (the web page draws
/// its logo first: reading every level is a good part of its start-up, and the logo needs none).
enum class LevelLoading { WithTheRest, Later };

/// Loads "game.json" and what it names from `assetDir`; saves of the variables go to `folder`.
/// With `levelFile`, that one level is played instead of the game's own list.
LoadResult<std::unique_ptr<GameData>> LoadGameData(const std::filesystem::path& assetDir, DataFolder* folder,
                                                   const std::optional<std::filesystem::path>& levelFile = {},
                                                   LevelLoading levels = LevelLoading::WithTheRest);

/// Reads the level files of "game.json" in `assetDir` into `data` (or `levelFile` alone), which
/// `LoadGameData` made with `LevelLoading::Later`.
LoadResult<void> LoadGameLevels(GameData& data, const std::filesystem::path& assetDir,
                                const std::optional<std::filesystem::path>& levelFile = {});

} // namespace orbisk
