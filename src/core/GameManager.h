#pragma once
// The game manager: the entry of a run. It gives every shared variable its
// default, reads the saved ones back, and then creates the current level
// from its template and lets the level wire itself.

#include "platform/camera/VirtualCamera.h"
#include "platform/object/Object.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

class LevelManager;
class LastingLayer;
class LevelSaves;
class LevelSource;

namespace Tavel::Cref {
class CrefBrain;
class CrefEvent;
class CrefINT;
namespace Helper {
class CrefLoader;
}
} // namespace Tavel::Cref

/// Start-up and level flow of the game scene.
class GameManager : public orbisk::Component {
public:
    /// The game manager, set at its creation.
    static inline orbisk::Ref<GameManager> instance;
    /// The main camera, captured at creation.
    static inline orbisk::Ref<orbisk::Camera> Cam;
    /// The level created last; empty while a level is being replaced.
    static inline orbisk::Ref<LevelManager> activeLevel;
    /// The virtual camera brain on the main camera, if it has one.
    static inline orbisk::Ref<orbisk::VirtualCameraBrain> _cineBrain;

    /// Level templates, played in order.
    std::vector<orbisk::Template> Levels;
    /// Templates played once the player is past the last of Levels, when there is no `pastAuthored`.
    std::vector<orbisk::Template> RandomLevels;
    /// Makes the levels past the last of Levels from their index (optional).
    LevelSource* pastAuthored = nullptr;
    Tavel::Cref::CrefBrain* _crefBrain = nullptr;
    Tavel::Cref::CrefEvent* _PostGameAwakeEvent = nullptr;
    Tavel::Cref::CrefINT* currentLevelIndex = nullptr;
    Tavel::Cref::CrefINT* rndLevelIndex = nullptr;
    Tavel::Cref::Helper::CrefLoader* _loader = nullptr;
    /// What starts afresh with each level (optional): reset before a level whose saves it does not hold
    /// is made.
    LevelSaves* levelSaves = nullptr;
    /// What lasts between boards; read after the variables, so the income it adds is not reset.
    LastingLayer* lasting = nullptr;

    /// The virtual camera brain (may be empty).
    static orbisk::VirtualCameraBrain* CineBrain() { return _cineBrain.Get(); }
    /// The scene object of the virtual camera the brain reports as active, or null.
    static orbisk::SceneObject* ActiveCam();

    /// Destroys the current level and creates the one the level indices select.
    void LoadLevel();
    /// Advances to the next level (drawing a random one past the authored ones) and saves the indices.
    /// The new index is saved first of all: that save is what makes the change stick across a restart.
    void LoadNextLevel();
    /// Same as LoadLevel.
    void LoadCurrentLevel() { LoadLevel(); }

    /// Which template the level indices select: from the random list or not, and its place there.
    struct LevelChoice {
        bool random = false;
        std::size_t index = 0;
    };
    /// The choice LoadLevel makes among `levels` templates and `randomLevels` random ones (none: it
    /// plays `levels` again) for the saved indices; nothing when there are no templates. An imported
    /// save code is checked against the level this picks.
    static std::optional<LevelChoice> ChooseLevel(int current, int rnd, std::size_t levels,
                                                  std::size_t randomLevels);

    void OnCreate() override;
    void OnStart() override { LoadLevel(); }
    std::span<const orbisk::Operation> Operations() const override;

private:
    const orbisk::Template* ChooseTemplate() const;
};
