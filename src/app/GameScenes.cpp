#include "app/GameScenes.h"

#include "app/LevelBuilder.h"

#include "core/GameManager.h"
#include "core/LogoSceneManager.h"
#include "core/UIEffectsManager.h"
#include "core/UI_Major.h"
#include "cref/helper/CrefLoader.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/render/Camera.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"

namespace orbisk {

namespace {

// Where the game camera stands: the board is about 10 x 11 units and must fit a 9:19.5 phone.
constexpr float kBoardPitch = 62.0f;
constexpr float kBoardDistance = 45.0f;
constexpr float kBoardFieldOfView = 30.0f;
constexpr Vec3 kBoardCentre{0, 0, -0.6f};

void BuildLogoScene(Scene& scene) {
    scene.CreateObject("Logo").AddComponent<LogoSceneManager>();
    // The game's name, big and bold on a dark field, for the logo's few seconds.
    SceneObject& camera = scene.CreateObject("Logo Camera");
    Camera& cam = camera.AddComponent<Camera>();
    cam.isMain = true;
    cam.backgroundColor = {0.10f, 0.12f, 0.20f, 1};
    SceneObject& canvas = scene.CreateObject("Logo Canvas");
    canvas.AddComponent<UiCanvas>();
    SceneObject& title = scene.CreateObject("Title", &canvas);
    title.AddComponent<UiRect>().AnchorAt({0.5f, 0.55f}, {900, 320});
    auto& label = title.AddComponent<TextLabel>("Orbisk");
    label.fontStyle = FontStyle::Bold;
    label.color = {1.0f, 0.84f, 0.30f, 1};
    label.settings.autoSize = true;
    label.settings.minFontSize = 60;
    label.settings.maxFontSize = 280;
}

void BuildGameScene(Scene& scene, GameData& data) {
    // The game manager comes first: its creation gives every variable its
    // default, which must happen before anything else loads or shows one.
    SceneObject& gm = scene.CreateObject("GameManager");
    auto& manager = gm.AddComponent<GameManager>();
    auto& loader = gm.AddComponent<Tavel::Cref::Helper::CrefLoader>();
    for (Tavel::Cref::CrefBase* cref : data.loader) loader.crefs.emplace_back(cref);
    manager._crefBrain = data.brain;
    manager._PostGameAwakeEvent = data.postGameAwakeEvent;
    manager.currentLevelIndex = data.currentLevelIndex;
    manager.rndLevelIndex = data.rndLevelIndex;
    manager._loader = &loader;
    for (const LevelDescription& level : data.levels) manager.Levels.push_back(MakeLevelTemplate(level));
    for (const LevelDescription& level : data.randomLevels) manager.RandomLevels.push_back(MakeLevelTemplate(level));

    AddBoardCamera(scene);

    scene.CreateObject("UI").AddComponent<UI_Major>();
    SceneObject& effects = scene.CreateObject("UIEffects");
    auto& effectsManager = effects.AddComponent<Tavel::Core::UIEffectsManager>();
    effectsManager.MyCam = &effects.AddComponent<Camera>();
}

} // namespace

Camera& AddBoardCamera(Scene& scene) {
    // Far above the board and tilted toward it, with a narrow view: a carried
    // piece floats at a fixed depth in front of the camera, well above the board.
    SceneObject& camera = scene.CreateObject("Main Camera");
    auto& cam = camera.AddComponent<Camera>();
    cam.isMain = true;
    cam.fieldOfView = kBoardFieldOfView;
    camera.AddComponent<VirtualCameraBrain>();
    const Quat tilt = Quat::Euler({kBoardPitch, 0, 0});
    camera.GetTransform().SetRotation(tilt);
    camera.GetTransform().SetPosition(kBoardCentre - tilt * Vec3{0, 0, kBoardDistance});
    scene.CreateObject("Board View", &camera).AddComponent<VirtualCamera>();
    return cam;
}

void RegisterGameScenes(Engine& engine, GameData& data) {
    engine.AddScene(BuildLogoScene);
    engine.AddScene([&data](Scene& scene) { BuildGameScene(scene, data); });
}

const char* SceneName(int buildIndex) {
    switch (buildIndex) {
    case kLogoScene: return "Logo";
    case kGameScene: return "Game";
    default: return "none";
    }
}

} // namespace orbisk
