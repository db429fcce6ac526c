#include "progression/UnlockManager.h"

#include "progression/UnlockSystem.h"

std::vector<UnlockSystem*> UnlockManager::GetUnlockedOnes() const {
    std::vector<UnlockSystem*> bought;
    for (const auto& ref : UnlockSystems)
        if (UnlockSystem* u = ref.Get(); u && u->GetIsUnlocked() && !u->GetStartAsUnlock())
            bought.push_back(u);
    return bought;
}

void UnlockManager::UpdateCostsAll() {
    for (auto& ref : UnlockSystems)
        if (UnlockSystem* u = ref.Get()) u->UpdateCost();
}
