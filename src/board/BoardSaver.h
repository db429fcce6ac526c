#pragma once
// The board's handle on its save file. The save handler lives in the save
// layer, above the board; the slot registry reaches it through this face.

#include "platform/scene/Component.h"

class PlacementPoint;

/// Writes and restores the board.
class BoardSaver : public orbisk::Component {
public:
    /// Level set-up: reads the board save (or writes a first one).
    virtual void Init() = 0;
    /// Records the slot as it stands now and writes the board save.
    virtual void SavePlacementPoint(PlacementPoint& slot) = 0;
};
