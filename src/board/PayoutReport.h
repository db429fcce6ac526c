#pragma once
// Who hears of every payout a line makes. The conveyors beside the board
// drop an object every few payouts; they sit layers above the board, so a
// line knows them only through this face, handed in by the level builder.

#include "platform/scene/Component.h"

/// Receiver of the report that a line has just paid.
class PayoutReport : public orbisk::Component {
public:
    /// Called once after every payout of every line (also a payout of 0).
    virtual void SpawnObject() = 0;
};
