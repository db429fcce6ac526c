#pragma once
// Where a line's payment goes. Line income is a board rule; what a payment
// does to the money (and the rising "+" text) is the economy's, a layer
// above, handed to each line by the level builder through this face.

#include "platform/scene/Component.h"

/// Receiver of one line's payments.
class LinePayout : public orbisk::Component {
public:
    /// Pays `amount` to the player (also for 0).
    virtual void GainMoney(double amount) = 0;
};
