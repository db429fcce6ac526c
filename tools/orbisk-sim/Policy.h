#pragma once
// The simulated players. Each looks at the screen (a BoardView) when its
// finger is free and its time has come, and answers with one gesture and how
// long to wait before it looks again:
//
//   greedy       the best drag for income (merges looked at one placement ahead), then the cheapest
//                useful purchase as soon as it is affordable, and taps toward it whenever the last
//                tap's bounce is over, at most 5 a second
//   greedy-idle  the same without taps
//   casual       greedy's drags and purchases, without taps, in a visit every 30 to 60 s
//   hoarder      greedy that never merges
//   slots-first  greedy's drags, merges included, but it saves for the next slot or speed rank: it buys
//                a piece only to fill a bought slot (one is empty and the tray holds nothing) or when
//                the piece costs at most a tenth of the next slot or speed rank; taps as greedy does
//   never-merge  slots-first that never merges
//   random       every 0.5 to 3 s a random kind of thing (a drag that changes the board, an affordable
//                purchase, a tap), a random one of its kind
//
// Players who wait at the board for money (all but casual and random) can be given a tapping rate
// instead of their own: that many taps a second while they wait, bounce or not (0: none).
// Once the board is complete, every player presses the next-level button when one is on the screen.

#include "BoardView.h"
#include "Finger.h"

#include "platform/math/Random.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orbisk::sim {

/// What a player does next.
struct Decision {
    std::optional<Gesture> gesture;
    /// Seconds until the player looks again (after the gesture is over).
    double wait = 0;
};

/// A named way of playing.
class Policy {
public:
    virtual ~Policy() = default;
    /// The next gesture on the screen `view` at game time `now`.
    virtual Decision Decide(const BoardView& view, double now, Random& random) = 0;
};

/// The names of the players, in the order the standard set plays them.
const std::vector<std::string>& PolicyNames();
/// The player called `name`, tapping `tapsPerSecond` times a second while it waits for money when that is
/// given (and the player waits at the board); null for an unknown name.
std::unique_ptr<Policy> MakePolicy(const std::string& name, std::optional<double> tapsPerSecond = {});

} // namespace orbisk::sim
