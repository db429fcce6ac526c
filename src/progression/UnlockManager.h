#pragma once
// Keeps the unlock points of the board and re-prices them all after a purchase.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

class UnlockSystem;

/// Registry of the level's unlock points.
class UnlockManager : public orbisk::Component {
public:
    /// The unlock manager of the current level.
    static inline orbisk::Ref<UnlockManager> instance;

    std::vector<orbisk::Ref<UnlockSystem>> UnlockSystems;

    /// Registers this unlock manager during the level wiring.
    void Init() { instance = this; }
    /// The points that were bought (not those open from the start), in list order.
    std::vector<UnlockSystem*> GetUnlockedOnes() const;
    /// Re-prices every point (after a hold: once, when the last hold is released).
    void UpdateCostsAll();
    /// Sum of the surcharges of the bought points; kept between purchases, so pricing every
    /// point costs one pass over the points, not one per point.
    std::uint64_t BoughtSurcharge();

    /// True while a purchase the player made re-prices the points (not a restore or the set-up):
    /// the tags on the screen then show their rise.
    bool Purchasing() const { return purchasing_; }
    void SetPurchasing(bool on) { purchasing_ = on; }
    /// Sets the shared purchase counter to the slots bought on the board, saving it when it
    /// disagreed, and re-prices: the board save is what was bought, the counter follows from it.
    /// A counter saved apart from the board (a kill between the two saves, a save of an older
    /// build) would otherwise price every later slot as if one more had been bought.
    void CountPurchasesFromBoard();

    /// The lines recompute their connections after an unlock (at once, or after a hold).
    void ReconnectLines();

    /// While held, what follows an unlock (re-pricing every point, the lines' connection pass)
    /// waits: the level set-up and a restore open many points in a row, and doing both after
    /// each one made start-up grow with the cube of the board.
    void HoldRepricing() { ++holds_; }
    /// Ends a hold; the last one re-prices and reconnects once if anything asked for it meanwhile.
    void ReleaseRepricing();

private:
    int holds_ = 0;
    bool purchasing_ = false;
    bool repricePending_ = false;
    bool reconnectPending_ = false;
    bool surchargeStale_ = true;
    std::uint64_t surcharge_ = 0;
};
