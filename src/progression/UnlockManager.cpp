/*
 * Keeps slot prices in step with what has been bought. A change marks the cached surcharge stale
 * and the points recompute their prices; the first to read BoughtSurcharge walks the list, later
 * ones reuse the sum. While a hold is open, re-pricing and line reconnection are only noted, and
 * the last release runs them.
 */
#include "progression/UnlockManager.h"

#include "board/LineManager.h"
#include "cref/Crefs.h"
#include "progression/UnlockCost.h"
#include "progression/UnlockSystem.h"

std::vector<UnlockSystem*> UnlockManager::GetUnlockedOnes() const {
    std::vector<UnlockSystem*> bought;
    for (const auto& ref : UnlockSystems)
        if (UnlockSystem* u = ref.Get(); u && u->GetIsUnlocked() && !u->GetStartAsUnlock())
            bought.push_back(u);
    return bought;
}

void UnlockManager::UpdateCostsAll() {
    // Set before the hold check, so a price computed during a hold still counts the points bought
    // so far.
    surchargeStale_ = true;
    if (holds_ > 0) {
        repricePending_ = true;
        return;
    }
    for (auto& ref : UnlockSystems)
        if (UnlockSystem* u = ref.Get()) u->UpdateCost();
}

std::uint64_t UnlockManager::BoughtSurcharge() {
    if (!surchargeStale_) return surcharge_;
    surcharge_ = 0;
    // As GetUnlockedOnes lists them, without making the list: this runs at every purchase.
    for (const auto& ref : UnlockSystems) {
        const UnlockSystem* u = ref.Get();
        if (!u || !u->GetIsUnlocked() || u->GetStartAsUnlock() || !u->unlockCost) continue;
        surcharge_ = AddPrices(surcharge_, u->unlockCost->additive);
    }
    surchargeStale_ = false;
    return surcharge_;
}

void UnlockManager::CountPurchasesFromBoard() {
    Tavel::Cref::CrefINT* counter = nullptr;
    std::int32_t bought = 0;
    for (const auto& ref : UnlockSystems) {
        const UnlockSystem* u = ref.Get();
        if (!u) continue;
        if (!counter) counter = u->unlockLevel;
        if (u->GetIsUnlocked() && !u->GetStartAsUnlock()) ++bought;
    }
    if (!counter || counter->Value() == bought) return;
    // The counter changes before the re-pricing, because GetCurrentCost picks the base price by
    // it.
    counter->SetValue(bought);
    counter->SaveValue();
    UpdateCostsAll();
}

void UnlockManager::ReconnectLines() {
    if (holds_ > 0) {
        reconnectPending_ = true;
        return;
    }
    if (LineManager* lines = LineManager::instance.Get()) lines->CheckConnections();
}

void UnlockManager::ReleaseRepricing() {
    // With two holds, the first release leaves 1 and returns; the second reaches 0 and goes on. An
    // unmatched release does nothing.
    if (holds_ == 0 || --holds_ > 0) return;
    if (repricePending_) {
        repricePending_ = false;
        UpdateCostsAll();
    }
    if (reconnectPending_) {
        reconnectPending_ = false;
        ReconnectLines();
    }
}
