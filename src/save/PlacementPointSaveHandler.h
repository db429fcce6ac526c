#pragma once
// Keeps the board in "/MainSaveLoad.dat": writes the first record on a first
// run, puts the pieces and unlocks back on later runs (entries matched to
// slots by position), and rewrites the record whenever a listed slot changes.

#include "board/BoardSaver.h"
#include "platform/nrbf/NrbfWriter.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <span>
#include <vector>

class PlacementPoint;
class PlacementPointManager;

/// The board's save handler.
class PlacementPointSaveHandler : public BoardSaver {
public:
    orbisk::Ref<PlacementPointManager> placementPointManager;
    /// The saved slots, in save order (their positions are the file's positions).
    std::vector<orbisk::Ref<PlacementPoint>> placementPoints;
    /// False until the first-frame restore is done; saves before that are ignored.
    bool isStart = false;

    /// Level wiring: reads the board save (or writes a new, empty one).
    void Init() override;
    /// Records every listed slot as it stands now and writes the file.
    void SaveFirstData();
    /// Updates the entry with the slot's id and writes the file.
    void SavePlacementPoint(PlacementPoint& slot) override;
    /// SavePlacementPoint for every listed slot.
    void SaveEverythingInHere();
    /// The board refresh after a restore.
    void CallColorCheck();

    void OnStart() override;
    std::span<const orbisk::Operation> Operations() const override;

private:
    void Write();

    // Every board change saves the board: the encoder keeps its buffer between saves.
    orbisk::nrbf::Writer writer_;
};
