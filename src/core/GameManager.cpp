#include "core/GameManager.h"

#include "core/LastingLayer.h"
#include "core/LevelManager.h"
#include "core/LevelSaves.h"
#include "core/LevelSource.h"
#include "core/SaveLoadSystem.h"
#include "cref/CrefBrain.h"
#include "cref/Crefs.h"
#include "cref/helper/CrefLoader.h"
#include "platform/engine/Engine.h"

orbisk::SceneObject* GameManager::ActiveCam() {
    orbisk::VirtualCameraBrain* brain = _cineBrain.Get();
    orbisk::VirtualCamera* cam = brain ? brain->ActiveVirtualCamera() : nullptr;
    return cam ? &cam->Owner() : nullptr;
}

void GameManager::OnCreate() {
    instance = this;
    std::vector<orbisk::Camera*> cameras;
    GetScene().FindComponents(cameras);
    Cam = nullptr;
    for (orbisk::Camera* c : cameras)
        if (c->isMain) {
            Cam = c;
            break;
        }
    _cineBrain = Cam ? Cam->Owner().GetComponent<orbisk::VirtualCameraBrain>() : nullptr;
    if (orbisk::DataFolder* folder = GetEngine().GetDataFolder()) SaveLoadSystem::Load(*folder);
    if (_crefBrain) _crefBrain->Init();
    if (RandomLevels.empty()) RandomLevels = Levels;
    GetEngine().GetClock().SetTargetFrameRate(60);
    if (_loader) _loader->LoadAllCrefs();
    if (lasting) lasting->Load(GetEngine().GetDataFolder());
    if (_PostGameAwakeEvent) _PostGameAwakeEvent->OnValueChange();
}

std::optional<GameManager::LevelChoice> GameManager::ChooseLevel(int current, int rnd, std::size_t levels,
                                                                 std::size_t randomLevels) {
    // Without random levels of its own the game draws from its authored ones (OnCreate).
    const bool ownRandom = randomLevels > 0;
    if (!ownRandom) randomLevels = levels;
    // Authored data keeps both indices in range; a save edited by hand may
    // not, so out-of-range values fall back to the first template instead of
    // reading past the end.
    if (current > static_cast<int>(levels) - 1) {
        if (randomLevels == 0) return std::nullopt;
        const std::size_t at =
            rnd < 0 || rnd >= static_cast<int>(randomLevels) ? 0 : static_cast<std::size_t>(rnd);
        return LevelChoice{ownRandom, at};
    }
    if (levels == 0) return std::nullopt;
    return LevelChoice{false, static_cast<std::size_t>(current < 0 ? 0 : current)};
}

const orbisk::Template* GameManager::ChooseTemplate() const {
    const int current = currentLevelIndex ? currentLevelIndex->Value() : 0;
    // Past the authored levels every index is a board of its own when the game makes them.
    // LoadNextLevel still draws and saves rndLevelIndex, which older saves hold, but then it
    // no longer chooses anything; it does only for a game without such a source.
    if (current > static_cast<int>(Levels.size()) - 1 && pastAuthored)
        if (const orbisk::Template* made = pastAuthored->LevelAt(current)) return made;
    const auto choice =
        ChooseLevel(current, rndLevelIndex ? rndLevelIndex->Value() : 0, Levels.size(), RandomLevels.size());
    if (!choice) return nullptr;
    return choice->random ? &RandomLevels[choice->index] : &Levels[choice->index];
}

void GameManager::LoadLevel() {
    activeLevel = nullptr;
    if (LevelManager* current = LevelManager::instance.Get()) GetScene().Destroy(current->Owner());
    const orbisk::Template* tmpl = ChooseTemplate();
    if (!tmpl) return;
    // The level's components read their saves as they are made: those must be this level's by then.
    if (levelSaves && currentLevelIndex)
        levelSaves->PrepareFor(currentLevelIndex->Value(), GetEngine().GetDataFolder());
    // A purchase or payment a kill cut short is finished before the level reads what it changed.
    if (_crefBrain) LevelSaves::FinishPendingChange(GetEngine().GetDataFolder(), *_crefBrain);
    orbisk::SceneObject& root = GetScene().Instantiate(*tmpl);
    LevelManager* level = root.GetComponent<LevelManager>();
    activeLevel = level;
    if (level) level->InitLevel();
}

void GameManager::LoadNextLevel() {
    if (!currentLevelIndex) return;
    currentLevelIndex->ValueRef() += 1;
    currentLevelIndex->OnValueChange();
    // Saved at once, before anything of the new level is written: a restart from here on plays the
    // new level, and the level's saves are reset from this index (LevelSaves).
    currentLevelIndex->SaveValue();
    if (currentLevelIndex->Value() > static_cast<int>(Levels.size()) - 1 && rndLevelIndex) {
        rndLevelIndex->SetValue(GetEngine().GetRandom().Range(0, static_cast<int>(RandomLevels.size())));
        rndLevelIndex->SaveValue();
    }
    LoadLevel();
    currentLevelIndex->SaveValue();
}

std::span<const orbisk::Operation> GameManager::Operations() const {
    static constexpr orbisk::Operation ops[] = {
        orbisk::Op<&GameManager::LoadNextLevel>("LoadNextLevel"),
        orbisk::Op<&GameManager::LoadCurrentLevel>("LoadCurrentLevel"),
        orbisk::Op<&GameManager::LoadLevel>("LoadLevel"),
    };
    return ops;
}
