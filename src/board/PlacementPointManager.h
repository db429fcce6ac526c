#pragma once
// The registry of every slot of the board and the tray. It sets the slots
// up when the level starts and owns the link to the board save handler,
// through which every slot saves itself.

#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <vector>

class PlacementPoint;
class BoardSaver;

/// Every slot of the level.
class PlacementPointManager : public orbisk::Component {
public:
    /// The slot registry of the current level.
    static inline orbisk::Ref<PlacementPointManager> instance;

    std::vector<orbisk::Ref<PlacementPoint>> allPlacementPoints;
    std::vector<orbisk::Ref<PlacementPoint>> placementPointsNormal;
    /// The board save (a layer above the board, handed in by the level builder).
    orbisk::Ref<BoardSaver> saveHandler;

    const std::vector<orbisk::Ref<PlacementPoint>>& GetAllPlacementPoints() const {
        return allPlacementPoints;
    }
    const std::vector<orbisk::Ref<PlacementPoint>>& GetPlacementPointsNormal() const {
        return placementPointsNormal;
    }
    BoardSaver* GetPlacementPointSaveHandler() const { return saveHandler.Get(); }

    /// Registers, loads the board save (when there is a handler) and sets every slot up.
    void Init();
    /// Slot ids become their positions in the list (what the level data does when it is authored).
    void SetAutoID();
    /// Hands a slot's change to the board save handler, when there is one.
    void SaveSlot(PlacementPoint& point);
};
