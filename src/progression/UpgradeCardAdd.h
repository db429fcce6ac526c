#pragma once
// The card that buys a new piece for the spawn tray. A purchase sends the
// shared spawn signal, which the scene routes to the tray; while the tray
// has no free slot the card counts as maxed and says "Full", so the player
// cannot pay for a piece that has nowhere to go.

#include "progression/UpgradeCard.h"

namespace Tavel::Cref {
class CrefBOOL;
class CrefEvent;
} // namespace Tavel::Cref

/// Upgrade card that adds a piece to the spawn tray.
class UpgradeCardAdd : public UpgradeCard {
public:
    /// The add-piece signal the tray listens to.
    Tavel::Cref::CrefEvent* spawnNumber = nullptr;
    /// True while the tray has a free slot.
    Tavel::Cref::CrefBOOL* canAdd = nullptr;

    /// Full while the tray is full; otherwise the card's own maximum.
    bool isCardMaxed() override;
    /// Asks the tray for a piece.
    void OnSucces() override;
};
