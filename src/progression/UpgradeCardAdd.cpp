/*
 * Holds a sale back while the tray is full, writes the planned piece into the purchase's goods,
 * and leaves the placing to whoever hears the spawn event.
 */
#include "progression/UpgradeCardAdd.h"

#include "board/PlacementPoint.h"
#include "cref/Crefs.h"
#include "numbers/NumberTable.h"

// Each call also rewrites the label, so TextOnCard() is current only after this has run.
bool UpgradeCardAdd::isCardMaxed() {
    // Without the tray's flag the card cannot tell, and sells as a plain card would.
    if (!canAdd || canAdd->Value()) {
        textOnCard = "Max";
        return UpgradeCard::isCardMaxed();
    }
    textOnCard = "Full";
    return true;
}

CommitGoods UpgradeCardAdd::PurchaseGoods(std::int32_t nextRank) {
    CommitGoods goods = UpgradeCard::PurchaseGoods(nextRank);
    // Without a tray or a plan, the goods stay as the base card made them.
    if (NumberTable* table = tray.Get())
        if (const auto plan = table->PlanSpawn()) {
            goods.pieceSlot = plan->slot->ID();
            goods.pieceLevel = plan->level;
        }
    return goods;
}

void UpgradeCardAdd::OnSucces() {
    if (spawnNumber) spawnNumber->InvokeEvent();
}

std::string UpgradeCardAdd::Offer() {
    const NumberTable* table = tray.Get();
    const auto range = table ? table->LevelRange() : std::nullopt;
    if (!range) return {};
    // A range of 3 to 3 gives "gives 3", not "gives 3–3".
    if (range->first == range->second) return "gives " + std::to_string(range->first);
    return "gives " + std::to_string(range->first) + "\u2013" + std::to_string(range->second);
}
