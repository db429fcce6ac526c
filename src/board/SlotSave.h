#pragma once
// One slot as the board save remembers it, in the board's own terms, so the
// slot can restore itself without knowing the save file's record.

/// A slot's saved state.
struct SlotSave {
    bool isFull = false;
    /// Level of the saved piece (meaningful when full).
    int level = 0;
    bool isUnlocked = false;
    int ID = 0;
};
