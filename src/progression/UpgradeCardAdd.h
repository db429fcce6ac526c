#pragma once
// The card that buys a new piece for the spawn tray. A purchase sends the
// shared spawn signal, which the scene routes to the tray; while the tray
// has no free slot the card counts as maxed and says "Full", so the player
// cannot pay for a piece that has nowhere to go. Its offer names the levels
// the piece may have ("gives 1-2"), from the tray's spawn list of the moment.

#include "platform/object/Object.h"
#include "progression/UpgradeCard.h"

#include <string>

class NumberTable;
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
    /// The tray, for the levels a new piece may have.
    orbisk::Ref<NumberTable> tray;

    /// Full while the tray is full; otherwise the card's own maximum.
    bool isCardMaxed() override;
    /// Asks the tray for a piece.
    void OnSucces() override;
    /// The rank and the piece the tray is about to get (drawn now, placed by OnSucces).
    CommitGoods PurchaseGoods(std::int32_t nextRank) override;
    /// "gives 1–2": the levels the tray draws a new piece from now.
    std::string Offer() override;
};
