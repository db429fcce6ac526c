#pragma once
// Whether the player can still get anywhere from a screen: a state is a dead
// end when no purchase is affordable, none can be earned toward (nothing left
// to buy, or nothing on the board that pays), no merge and no placement from
// the tray exist, and no button leads on (the next level). It is worked out
// from the board, tray, money, prices and income, never from "nothing
// happened lately", so a player who merely waits is not taken for stuck.
// Moves that only reorder pieces already on the board are left out: with
// nothing to buy they cannot lead anywhere, and with something to buy the
// board already earns toward it.

#include "BoardView.h"

#include <string>

namespace orbisk::sim {

/// What a screen still allows.
struct Liveness {
    /// A visible lock or a card that is not maxed costs no more than the money.
    bool canBuy = false;
    /// Something is for sale and the board earns (pulse or taps), so the money will reach it.
    bool canEarnTowardPurchase = false;
    /// A tray piece and another piece of its level, below the top level.
    bool canMerge = false;
    /// A tray piece and an empty unlocked slot on a line.
    bool canPlace = false;
    /// A button besides the cards (the level-complete panel's, or any other) is on the screen.
    bool canAdvance = false;

    bool DeadEnd() const {
        return !canBuy && !canEarnTowardPurchase && !canMerge && !canPlace && !canAdvance;
    }
    /// The ways on, for the summary ("buy, merge"), or "none".
    std::string Describe() const;
};

/// What `view` allows; `otherButtons` counts the buttons on screen besides the cards.
Liveness AnalyseLiveness(const BoardView& view, int otherButtons);

} // namespace orbisk::sim
