#pragma once
// Which levels the spawn tray draws from: one list per highest unlocked
// column of the board, so new pieces grow as the board opens up. A level may
// appear several times in a list to weight the draw.

#include "platform/data/DataAsset.h"

#include <vector>

/// One list of levels to draw from.
struct SpawnList {
    std::vector<int> spawnList;
};

/// The tray's level lists, indexed by the board's highest unlocked column.
class NumberTableSpawnList : public orbisk::DataAsset {
public:
    std::vector<SpawnList> spawnLists;
};
