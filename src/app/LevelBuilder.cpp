#include "app/LevelBuilder.h"

#include "board/LineManager.h"
#include "board/PlacementPointManager.h"
#include "conveyor/ConveyorManager.h"
#include "core/OrbiskLevelManager.h"
#include "economy/ClickSpeedHandler.h"
#include "economy/NumberMoneyGainHandler.h"
#include "input/PlayerController.h"
#include "numbers/MergeHandler.h"
#include "numbers/NumberManager.h"
#include "numbers/NumberTable.h"
#include "progression/UnlockManager.h"

namespace orbisk {

LoadResult<LevelDescription> ReadLevelDescription(const JsonDocument& doc) {
    const JsonField root = JsonField::Root(doc);
    ORBISK_TRY(object, root.Object());
    ORBISK_TRY(name, object["name"].NonEmptyString());
    return LevelDescription{doc.file, name};
}

namespace {

template<class T>
T& AddManager(Scene& scene, SceneObject& level, const char* name) {
    return scene.CreateObject(name, &level).AddComponent<T>();
}

} // namespace

Template MakeLevelTemplate(LevelDescription description) {
    return [description = std::move(description)](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& level = scene.CreateObject(description.name, parent);
        auto& manager = level.AddComponent<OrbiskLevelManager>();
        manager.playerController = &AddManager<PlayerController>(scene, level, "PlayerController");
        manager.unlockManager = &AddManager<UnlockManager>(scene, level, "UnlockManager");
        manager.numberMoneyGainHandler = &AddManager<NumberMoneyGainHandler>(scene, level, "NumberMoneyGainHandler");
        manager.numberManager = &AddManager<NumberManager>(scene, level, "NumberManager");
        manager.placementPointManager = &AddManager<PlacementPointManager>(scene, level, "PlacementPointManager");
        manager.lineManager = &AddManager<LineManager>(scene, level, "LineManager");
        manager.numberTable = &AddManager<NumberTable>(scene, level, "NumberTable");
        manager.mergeHandler = &AddManager<MergeHandler>(scene, level, "MergeHandler");
        manager.conveyorManager = &AddManager<ConveyorManager>(scene, level, "ConveyorManager");
        manager.clickSpeedHandler = &AddManager<ClickSpeedHandler>(scene, level, "ClickSpeedHandler");
        return level;
    };
}

} // namespace orbisk
