#pragma once
// The board's rules as a player reasons about them, on a BoardView: what a
// line pays, how much the board earns per second, and what a drag from one
// slot to another does (placed, inserted between pieces, merged, or sent
// home). The players plan with it and the dead-end check asks it which
// moves exist; a test holds it to what the game does with the same drag.

#include "BoardView.h"

#include <optional>
#include <vector>

namespace orbisk::sim {

/// A drag of the piece in slot `from` to slot `to` (indexes into BoardView::slots).
struct Drag {
    int from = 0;
    int to = 0;
    bool operator==(const Drag&) const = default;
};

/// What the game does with a drag at release.
enum class DropKind { Placed, Inserted, Merged, SentHome };

/// What one payment of the line pays now: the number its connected run spells,
/// times its multiplier when every unlocked slot is full.
double LinePayment(const BoardView& view, int line);
/// What the pulse alone earns per second: every line's payment once per beat and payout round.
double PulseIncome(const BoardView& view);
/// Beats of the pulse per second (the pulse is |sin(phase)|, zero every pi of phase).
double BeatsPerSecond(const BoardView& view);

/// What the drop of `drag` would be, on the board as it stands.
DropKind DropOf(const BoardView& view, Drag drag);
/// The board after `drag` (unchanged when the piece is sent home).
BoardView AfterDrag(const BoardView& view, Drag drag);
/// Every drag that changes the board (a piece placed, inserted or merged somewhere else).
std::vector<Drag> BoardChangingDrags(const BoardView& view);
/// Level of the pieces on the board's lines, averaged; 0 without any.
double MeanPieceLevel(const BoardView& view);

} // namespace orbisk::sim
