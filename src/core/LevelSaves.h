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
//
// A purchase or a payment for time away that a kill cut short is finished
// here too, before the level reads its saves: its pending record
// (economy/MoneyCommit) says what the money, the card rank, the last-seen
// time and the board become, and they are written before the record is
// marked done. Finishing twice writes the same values, so a kill during it
// is harmless.

#include <vector>

namespace orbisk {
class DataFolder;
}

namespace Tavel::Cref {
class CrefBase;
class CrefBrain;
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
    /// Finishes the change a pending "/Commit.dat" holds, naming its values in `crefs`, then marks
    /// it done; returns true when there was one to finish. A change that names a value or a slot
    /// the game does not have is left undone, and the player is told.
    static bool FinishPendingChange(orbisk::DataFolder* folder, const Tavel::Cref::CrefBrain& crefs);
};
