/*
 * Reduces a BoardView to five independent ways on, each worked out by its own test in
 * AnalyseLiveness. Income comes from PulseIncome, and Describe turns the flags that are set into
 * text.
 */
#include "DeadEnd.h"

#include "BoardModel.h"

namespace orbisk::sim {

std::string Liveness::Describe() const {
    std::string out;
    auto add = [&out](bool on, const char* name) {
        if (!on) return;
        if (!out.empty()) out += ", ";
        out += name;
    };
    add(canBuy, "buy");
    add(canEarnTowardPurchase, "earn");
    add(canMerge, "merge");
    add(canPlace, "place");
    add(canAdvance, "next");
    return out.empty() ? "none" : out;
}

Liveness AnalyseLiveness(const BoardView& view, int otherButtons) {
    Liveness live;
    bool forSale = false;
    for (const LockView& lock : view.locks) {
        if (!lock.visible) continue;
        forSale = true;
        // A price equal to the money counts as affordable.
        live.canBuy = live.canBuy || static_cast<double>(lock.price) <= view.money;
    }
    for (const CardView& card : view.cards) {
        if (card.maxed) continue;
        forSale = true;
        live.canBuy = live.canBuy || static_cast<double>(card.price) <= view.money;
    }
    // A tap pays a round on every paying line, and so does the pulse: either earns when a line pays.
    live.canEarnTowardPurchase = forSale && PulseIncome(view) > 0;
    bool trayPiece = false;
    for (int t : view.tray) {
        const SlotView& tray = view.slots[static_cast<std::size_t>(t)];
        if (!tray.Full()) continue;
        // Set before the top-level test below, because a piece too high to merge can still be
        // placed.
        trayPiece = true;
        // With a top level of 8, two 8s are no merge, but a 3 in the tray merges with a 3 on a
        // line or in another tray slot.
        if (tray.level >= view.topLevel) continue;
        for (std::size_t s = 0; s < view.slots.size(); ++s)
            if (static_cast<int>(s) != t && view.slots[s].level == tray.level) live.canMerge = true;
    }
    if (trayPiece)
        for (const SlotView& s : view.slots)
            if (!s.Tray() && s.unlocked && !s.Full()) live.canPlace = true;
    live.canAdvance = otherButtons > 0;
    return live;
}

} // namespace orbisk::sim
