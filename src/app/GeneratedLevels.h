#pragma once
// The game scene's source of the levels past the authored ones: when the game
// manager asks for such an index, it makes that level's template from the
// game's LevelGenerator and keeps it while the level is played.
//
// The same index always makes the same board, so a restart on a generated
// level finds its board save matching it slot for slot. A board save written
// for another board under the same index (by a version of the game that
// replayed an authored board there, or under rules since changed) would put
// its pieces and purchases into the wrong slots. Such a save is marked as
// belonging to no level before the level is made, so core/LevelSaves starts
// the level afresh, as it does for any level change.

#include "app/GameData.h"
#include "core/LevelSource.h"
#include "platform/scene/Component.h"

#include <optional>
#include <vector>

namespace orbisk {

/// Makes the levels past the authored ones for the game manager.
class GeneratedLevels : public Component, public LevelSource {
public:
    /// The game's data with its generator; it outlives the scene.
    GameData* data = nullptr;

    const Template* LevelAt(int levelIndex) override;

private:
    /// Marks the saves as no level's when the board save does not fit the level just made.
    void ForgetAnotherBoardsSave(int levelIndex);

    std::optional<Template> made_;
    int madeIndex_ = -1;
    /// The slot ids of the level made, in the order its board save lists them.
    std::vector<int> slotIds_;
    /// A generation failed: reported once, not again each time the level loads.
    bool reported_ = false;
};

} // namespace orbisk
