#pragma once
// What a player sees on the screen at one moment, read from the running game
// without changing it: the lines and their slots, the tray, the buy buttons
// with their prices, the two upgrade cards, the money and the pulse speed.
// The simulator's players decide from this alone, and the dead-end check
// works it out from this alone, so both look at exactly what the game shows.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orbisk {
class Engine;
struct GameData;
} // namespace orbisk

namespace orbisk::sim {

/// No piece in the slot.
inline constexpr int kEmpty = -1;

/// One slot of a line or of the tray.
struct SlotView {
    int id = 0;
    /// Line index, or -1 for a tray slot.
    int line = -1;
    /// Position on its line (or on the tray).
    int index = 0;
    bool unlocked = true;
    /// Level of the piece in it, or kEmpty.
    int level = kEmpty;

    bool Tray() const { return line < 0; }
    bool Full() const { return level != kEmpty; }
};

/// One line: its slots from the leading digit on (indexes into BoardView::slots).
struct LineView {
    std::vector<int> slots;
    double multiplier = 1;
    int defaultPlacementPointCount = 0;
};

/// The buy button of a locked slot.
struct LockView {
    int slot = 0;
    std::uint64_t price = 0;
    /// The button can be seen and pressed.
    bool visible = false;
};

/// One upgrade card ("speed" or "add").
struct CardView {
    std::string name;
    int rank = 0;
    std::uint64_t price = 0;
    /// "Max", or "Full" for the add card while the tray is full: a press buys nothing.
    bool maxed = false;
};

/// The screen at one moment.
struct BoardView {
    std::vector<SlotView> slots;
    std::vector<LineView> lines;
    /// Tray slots in fill order (indexes into `slots`).
    std::vector<int> tray;
    /// Locks not yet bought.
    std::vector<LockView> locks;
    std::vector<CardView> cards;
    double money = 0;
    /// Pulse speed in phase units per second (a beat every pi of phase).
    double pulseSpeed = 0;
    /// Payout rounds per payment.
    int roundsToEarnMoney = 1;
    /// Highest piece level the level can make.
    int topLevel = 0;
    /// The game's current level index and its random-level index.
    int levelIndex = 0;
    int randomLevelIndex = 0;
    /// Slots bought in this level (the purchase counter).
    int slotsBought = 0;
    /// A tap bounce is playing (a tap now waits for it to end before its own starts).
    bool bouncing = false;
    /// Buttons on the screen that lead on (the level-complete panel's), as screen points; looked for while
    /// the board is complete, or always when ReadBoard is asked for every button.
    std::vector<std::pair<float, float>> otherButtons;

    /// Index into `slots` of the slot with `id`, or -1.
    int SlotIndexOf(int id) const;
    /// The card named `name`, or null.
    const CardView* Card(const std::string& name) const;
    /// True when every lock is bought and every unlocked slot of every line holds a piece.
    bool BoardComplete() const;
};

/// Reads the screen of the running level; none before the level exists. With `everyButton`, the buttons
/// that lead on are looked for even on a board that is not complete.
std::optional<BoardView> ReadBoard(orbisk::Engine& engine, const orbisk::GameData& data,
                                   bool everyButton = false);

} // namespace orbisk::sim
