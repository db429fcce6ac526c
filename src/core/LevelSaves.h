#pragma once
// What starts afresh with every level: the money, the purchase counter, the
// card ranks, the upgraded speed and the board save. The saves carry the
// index of the level they belong to; when that is not the level about to be
// played, they are set back to their defaults before the level is made.
//
// The level index is the commit point of a level change: the game manager
// saves the new index first, and everything here follows from it. A run
// killed anywhere in between starts either the old level as it was (index
// not yet saved) or the new level afresh (this reset runs again, it is
// idempotent), never the new level with the old level's board or money.

#include <vector>

namespace orbisk {
class DataFolder;
}

namespace Tavel::Cref {
class CrefBase;
class CrefINT;
} // namespace Tavel::Cref

/// Resets the level's own saves when the level index has moved past them.
class LevelSaves {
public:
    /// The variables every level starts with at their defaults.
    std::vector<Tavel::Cref::CrefBase*> freshEachLevel;
    /// The level index the saved level state belongs to (saved itself, loaded with the game manager's
    /// variables).
    Tavel::Cref::CrefINT* savesOfLevel = nullptr;

    /// Makes the saves those of level `levelIndex`: when they belong to another level, every variable
    /// of `freshEachLevel` and the board save go back to their defaults, and then the saves are marked
    /// as level `levelIndex`'s. Returns true when it reset anything.
    bool PrepareFor(int levelIndex, orbisk::DataFolder* folder);
};
