#pragma once
// The spawn tray below the board, where new pieces appear.

#include "platform/scene/Component.h"

/// The spawn tray of the level.
class NumberTable : public orbisk::Component {
public:
    /// Prepares the tray during the level wiring (its slots are hooked up with the board).
    void Init() {}
};
