#include "progression/UpgradeCardAdd.h"

#include "cref/Crefs.h"

bool UpgradeCardAdd::isCardMaxed() {
    // Without the tray's flag the card cannot tell, and sells as a plain card would.
    if (!canAdd || canAdd->Value()) {
        textOnCard = "Max";
        return UpgradeCard::isCardMaxed();
    }
    textOnCard = "Full";
    return true;
}

void UpgradeCardAdd::OnSucces() {
    if (spawnNumber) spawnNumber->InvokeEvent();
}
