#include "BoardModel.h"

#include <cmath>
#include <numbers>

namespace orbisk::sim {

namespace {

const SlotView& At(const BoardView& view, int slot) { return view.slots[static_cast<std::size_t>(slot)]; }
SlotView& At(BoardView& view, int slot) { return view.slots[static_cast<std::size_t>(slot)]; }

const std::vector<int>& LineSlots(const BoardView& view, int line) {
    return view.lines[static_cast<std::size_t>(line)].slots;
}

// No slot of the line is both empty and unlocked; slot `lifted` counts as empty (its piece is in the hand).
bool LineAllFull(const BoardView& view, int line, int lifted) {
    for (int s : LineSlots(view, line))
        if ((s == lifted || !At(view, s).Full()) && At(view, s).unlocked) return false;
    return true;
}

// Every unlocked slot full, at least the default count, a leading zero not counted.
bool LineComplete(const BoardView& view, int line) {
    const std::vector<int>& slots = LineSlots(view, line);
    int unlocked = 0;
    int full = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SlotView& s = At(view, slots[i]);
        if (s.unlocked) ++unlocked;
        if (s.Full() && !(i == 0 && s.level == 0)) ++full;
    }
    return full >= view.lines[static_cast<std::size_t>(line)].defaultPlacementPointCount && full == unlocked;
}

// The slots of the line from `pos` to the right while they are full and unlocked, rightmost first.
std::vector<int> FullsRightFrom(const BoardView& view, int line, int pos) {
    std::vector<int> run;
    const std::vector<int>& slots = LineSlots(view, line);
    for (std::size_t i = static_cast<std::size_t>(pos); i < slots.size(); ++i) {
        const SlotView& s = At(view, slots[i]);
        if (!s.Full() || !s.unlocked) break;
        run.insert(run.begin(), slots[i]);
    }
    return run;
}

// The same to the left, leftmost first.
std::vector<int> FullsLeftFrom(const BoardView& view, int line, int pos) {
    std::vector<int> run;
    const std::vector<int>& slots = LineSlots(view, line);
    for (int i = pos; i >= 0; --i) {
        const SlotView& s = At(view, slots[static_cast<std::size_t>(i)]);
        if (!s.Full() || !s.unlocked) break;
        run.insert(run.begin(), slots[static_cast<std::size_t>(i)]);
    }
    return run;
}

bool SpaceRightFrom(const BoardView& view, int line, int pos) {
    const std::vector<int>& slots = LineSlots(view, line);
    for (std::size_t i = static_cast<std::size_t>(pos); i < slots.size(); ++i)
        if (!At(view, slots[i]).Full() && At(view, slots[i]).unlocked) return true;
    return false;
}

bool SpaceLeftFrom(const BoardView& view, int line, int pos) {
    const std::vector<int>& slots = LineSlots(view, line);
    for (int i = pos; i >= 0; --i)
        if (!At(view, slots[static_cast<std::size_t>(i)]).Full()) return true;
    return false;
}

// The neighbour of a line slot, `step` positions along the line, or -1.
int Neighbour(const BoardView& view, int slot, int step) {
    const SlotView& s = At(view, slot);
    const std::vector<int>& slots = LineSlots(view, s.line);
    const int i = s.index + step;
    if (i < 0 || i >= static_cast<int>(slots.size())) return -1;
    return slots[static_cast<std::size_t>(i)];
}

// A slot hands its piece to a neighbour that can take it (the neighbour's piece, if any, is dropped).
void Relocate(BoardView& view, int slot, int step) {
    const int target = Neighbour(view, slot, step);
    if (target < 0 || !At(view, target).unlocked || !At(view, slot).Full()) return;
    At(view, target).level = At(view, slot).level;
    At(view, slot).level = kEmpty;
}

// The board with the carried piece lifted off its slot, as the game has it while the piece is carried.
BoardView Lifted(const BoardView& view, int from) {
    BoardView lifted = view;
    At(lifted, from).level = kEmpty;
    return lifted;
}

} // namespace

double LinePayment(const BoardView& view, int line) {
    const std::vector<int>& slots = LineSlots(view, line);
    // The connected run: the full slots from the first one on, unless it leads with a zero.
    double sum = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SlotView& s = At(view, slots[i]);
        if (!s.Full()) break;
        if (i == 0 && s.level == 0) return 0;
        sum = sum * 10 + s.level;
    }
    if (LineComplete(view, line)) sum *= view.lines[static_cast<std::size_t>(line)].multiplier;
    return std::round(sum * 100) / 100;
}

double BeatsPerSecond(const BoardView& view) { return view.pulseSpeed / std::numbers::pi; }

double PulseIncome(const BoardView& view) {
    double perRound = 0;
    for (std::size_t l = 0; l < view.lines.size(); ++l) perRound += LinePayment(view, static_cast<int>(l));
    return perRound * BeatsPerSecond(view) / view.roundsToEarnMoney;
}

DropKind DropOf(const BoardView& view, Drag drag) {
    if (drag.from == drag.to || !At(view, drag.from).Full()) return DropKind::SentHome;
    // The board as the hover test sees it: the carried piece has left its slot (never the target here).
    const SlotView& to = At(view, drag.to);
    const int carried = At(view, drag.from).level;
    if (!to.unlocked) return DropKind::SentHome;
    if (!to.Full()) return DropKind::Placed;
    if (to.Tray())
        return to.level == carried && to.level < view.topLevel ? DropKind::Merged : DropKind::SentHome;
    if (LineAllFull(view, to.line, drag.from)) return DropKind::SentHome;
    return DropKind::Inserted;
}

BoardView AfterDrag(const BoardView& view, Drag drag) {
    const DropKind kind = DropOf(view, drag);
    if (kind == DropKind::SentHome) return view;
    const int carried = At(view, drag.from).level;
    BoardView next = Lifted(view, drag.from);
    if (kind == DropKind::Merged) {
        At(next, drag.to).level = carried + 1;
        return next;
    }
    if (kind == DropKind::Inserted) {
        const SlotView& to = At(next, drag.to);
        if (SpaceRightFrom(next, to.line, to.index)) {
            for (int s : FullsRightFrom(next, to.line, to.index)) Relocate(next, s, +1);
        } else if (SpaceLeftFrom(next, to.line, to.index)) {
            for (int s : FullsLeftFrom(next, to.line, to.index)) Relocate(next, s, -1);
        }
        // An insertion that freed nothing sends the piece home.
        if (At(next, drag.to).Full()) return view;
    }
    At(next, drag.to).level = carried;
    return next;
}

std::vector<Drag> BoardChangingDrags(const BoardView& view) {
    std::vector<Drag> drags;
    for (std::size_t from = 0; from < view.slots.size(); ++from) {
        if (!view.slots[from].Full()) continue;
        for (std::size_t to = 0; to < view.slots.size(); ++to) {
            const Drag d{static_cast<int>(from), static_cast<int>(to)};
            if (DropOf(view, d) == DropKind::SentHome) continue;
            const BoardView after = AfterDrag(view, d);
            bool changed = false;
            for (std::size_t i = 0; i < view.slots.size() && !changed; ++i)
                changed = after.slots[i].level != view.slots[i].level;
            if (changed) drags.push_back(d);
        }
    }
    return drags;
}

double MeanPieceLevel(const BoardView& view) {
    double sum = 0;
    int count = 0;
    for (const SlotView& s : view.slots)
        if (!s.Tray() && s.Full()) {
            sum += s.level;
            ++count;
        }
    return count ? sum / count : 0;
}

} // namespace orbisk::sim
