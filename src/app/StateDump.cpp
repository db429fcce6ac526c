#include "app/StateDump.h"

#include "app/GameScenes.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"

namespace orbisk {

namespace {

nlohmann::json DumpCrefs(const GameData& data) {
    nlohmann::json list = nlohmann::json::array();
    for (const Tavel::Cref::CrefBase* cref : data.brain->allCrefs)
        list.push_back({{"Id", cref->Id}, {"kind", cref->KindName()}, {"value", cref->ValueJson()}});
    return list;
}

nlohmann::json DumpLevel(const GameData& data) {
    LevelManager* level = GameManager::activeLevel.Get();
    return {{"currentLevelIndex", data.currentLevelIndex->Value()},
            {"rndLevelIndex", data.rndLevelIndex->Value()},
            {"name", level ? nlohmann::json(level->Owner().Name()) : nlohmann::json(nullptr)}};
}

} // namespace

nlohmann::json DumpState(Engine& engine, const GameData& data) {
    const Clock& clock = engine.GetClock();
    nlohmann::json state;
    state["frames"] = clock.FrameCount();
    state["time"] = clock.Time();
    state["scene"] = {{"index", engine.ActiveSceneIndex()}, {"name", SceneName(engine.ActiveSceneIndex())}};
    state["targetFrameRate"] = clock.TargetFrameRate();
    state["crefs"] = DumpCrefs(data);
    state["level"] = DumpLevel(data);
    return state;
}

} // namespace orbisk
