#include "app/GameScenes.h"

#include "app/AwayPanel.h"
#include "app/FeedbackBuild.h"
#include "app/GeneratedLevels.h"
#include "app/GuideBuild.h"
#include "app/LevelBuilder.h"
#include "app/RecordingHand.h"
#include "app/SettingsBuild.h"
#include "app/UiBuild.h"

#include "core/GameManager.h"
#include "core/LevelGoal.h"
#include "core/LogoSceneManager.h"
#include "core/PlayRecord.h"
#include "core/UIEffectsManager.h"
#include "core/UI_LevelComplete.h"
#include "core/UI_Major.h"
#include "cref/Crefs.h"
#include "cref/helper/CrefListener.h"
#include "cref/helper/CrefLoader.h"
#include "economy/UI_AwayPanel.h"
#include "economy/UI_TapToSpeedUp.h"
#include "effects/CoinShower.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/render/Camera.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace orbisk {

namespace {

// The completion's coin shower: enough coins to fill the screen, each the size of a thumb.
constexpr int kShowerCoins = 28;
constexpr Vec2 kShowerCoinSize{84, 84};
constexpr Color kShowerCoinRim{0.85f, 0.55f, 0.05f, 1};

// The goal box, top left beside the money bar (which spans the middle 520 units of the canvas),
// four rows down to the foot of the income line, which the board keeps below. Its texts stay at 40
// units or more: 12 CSS px on a 320-px phone.
constexpr float kGoalPad = 6;
constexpr float kGoalRow = 53;
constexpr Vec2 kGoalSize{250, 4 * kGoalRow + 2 * kGoalPad};
constexpr float kGoalLeft = 145;
constexpr float kGoalTop = 24;
constexpr float kGoalTitleSize = 46;
constexpr float kGoalTextSize = 41;
constexpr float kGoalCorner = 30;
constexpr Color kGoalBarBack{1, 1, 1, 0.12f};
constexpr Color kGoalBarFill{0.13f, 0.70f, 0.36f, 0.9f};
constexpr Color kGoalBackground{0.05f, 0.07f, 0.13f, 0.6f};
constexpr Color kGoalTitle{1.0f, 0.84f, 0.30f, 1};
constexpr Color kGoalProgress{1, 1, 1, 0.9f};
// The full-line banner, under the money bar.
constexpr float kBannerDown = 215;

// Where the game camera stands: the board is about 10 x 11 units and must fit a 9:19.5 phone.
constexpr float kBoardPitch = 70.0f;
constexpr float kBoardDistance = 45.0f;
constexpr float kBoardFieldOfView = 29.0f;
constexpr Vec3 kBoardCentre{0.45f, 0, -0.6f}; // the multiplier points and the room kept for them sit right
// The level-complete panel draws over the level's own UI (whose canvas sorts at 1).
constexpr int kLevelCompleteSortingOrder = 5;
constexpr Color kPanelShade{0.03f, 0.04f, 0.09f, 0.78f};
constexpr Color kPanelCard{0.10f, 0.13f, 0.24f, 0.97f};
constexpr Color kPanelGold{1.0f, 0.84f, 0.30f, 1};
constexpr Color kNextButton{0.16f, 0.72f, 0.38f, 1};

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

// The goal in sight, left of the money: the level and its stars, the slots bought and lines full
// against what the board has, and under the money a banner for each line that fills.
void BuildGoal(Scene& scene, SceneObject& root, GameData& data) {
    SceneObject& box =
        MakeUiElement(scene, root, "Goal", {0.0f, 1.0f}, kGoalSize, {kGoalLeft, -kGoalTop - kGoalSize.y / 2});
    auto& goal = box.AddComponent<LevelGoal>();
    auto& boxImage = box.AddComponent<UiImage>();
    boxImage.color = kGoalBackground;
    boxImage.cornerRadius = kGoalCorner;
    boxImage.raycastTarget = false;
    const auto row = [&](const char* name, int index) -> SceneObject& {
        return MakeUiElement(scene, box, name, {0.5f, 1.0f}, {kGoalSize.x - 2 * kGoalPad, kGoalRow},
                             {0, -kGoalPad - kGoalRow * (static_cast<float>(index) + 0.5f)});
    };
    goal.title = &UiText(row("Level", 0), "", kGoalTitleSize, kGoalTitle);
    // The slots bought, as a bar that fills, with the count on it.
    SceneObject& bar = row("Slots", 1);
    auto& barImage = bar.AddComponent<UiImage>();
    barImage.color = kGoalBarBack;
    barImage.cornerRadius = kGoalRow / 2;
    barImage.raycastTarget = false;
    SceneObject& fill = scene.CreateObject("Fill", &bar);
    auto& fillRect = fill.AddComponent<UiRect>();
    fillRect.anchorMin = {0, 0};
    fillRect.anchorMax = {0, 1};
    fillRect.sizeDelta = {0, 0};
    auto& fillImage = fill.AddComponent<UiImage>();
    fillImage.color = kGoalBarFill;
    fillImage.cornerRadius = kGoalRow / 2;
    fillImage.raycastTarget = false;
    goal.slotsFill = &fillRect;
    goal.slots =
        &UiText(MakeUiElement(scene, bar, "Count", {0.5f, 0.5f}, {kGoalSize.x - 2 * kGoalPad, kGoalRow}), "",
                kGoalTextSize, kGoalProgress);
    goal.lines = &UiText(row("Lines", 2), "", kGoalTextSize, kGoalProgress);
    goal.stars = &UiText(row("Stars", 3), "", kGoalTextSize, kGoalTitle);
    SceneObject& banner = MakeUiElement(scene, root, "LineFull", {0.5f, 1.0f}, {760, 90}, {0, -kBannerDown});
    goal.banner = &UiText(banner, "", 56, kGoalTitle);
    banner.SetActive(false);
    goal.currentLevelIndex = data.currentLevelIndex;
    if (data.lasting) goal.lasting = &*data.lasting;
}

// The money at the top (a coin and the short money form) and the tap hint near the bottom.
void BuildGameUi(Scene& scene, GameData& data) {
    SceneObject& root = scene.CreateObject("UI");
    auto& ui = root.AddComponent<UI_Major>();
    root.AddComponent<UiCanvas>();
    root.AddComponent<UiRect>().Stretch();

    SceneObject& bar =
        MakeUiElement(scene, root, "MoneyBar", {0.5f, 1.0f}, {520, kTopBarHeight}, {0, -kTopBarMiddle});
    auto& barImage = bar.AddComponent<UiImage>();
    barImage.color = {0.05f, 0.07f, 0.13f, 0.85f};
    barImage.cornerRadius = 65;
    barImage.raycastTarget = false;
    SceneObject& coin = MakeUiElement(scene, bar, "Coin", {0, 0.5f}, {92, 92}, {70, 0});
    auto& coinImage = coin.AddComponent<UiImage>();
    coinImage.color = {1.0f, 0.78f, 0.18f, 1};
    coinImage.cornerRadius = 46;
    coinImage.outlineWidth = 8;
    coinImage.outlineColor = {0.85f, 0.55f, 0.05f, 1};
    coinImage.raycastTarget = false;
    UiText(MakeUiElement(scene, coin, "Sign", {0.5f, 0.5f}, {92, 92}), "$", 60, {0.55f, 0.33f, 0.0f, 1});
    BuildCoinBurst(scene, coin);
    SceneObject& amount = MakeUiElement(scene, bar, "Amount", {0.5f, 0.5f}, {340, 110}, {50, 0});
    UiText(amount, "0", 84, Color::White());
    if (auto* moneyReal = dynamic_cast<Tavel::Cref::CrefULONG*>(data.brain->Find("moneyReal"))) {
        auto& binder = amount.AddComponent<Tavel::Cref::Helper::CrefMoneyTextUpdater>();
        binder.cref = moneyReal;
        binder._text = amount.GetComponent<TextLabel>();
    }

    BuildGoal(scene, root, data);

    // The hint sits right over the cards, under the board (which keeps clear of it).
    SceneObject& hint = MakeUiElement(scene, root, "TapHint", {0.5f, 0.0f}, {760, 96}, {0, 345});
    auto& tapHint = hint.AddComponent<UI_TapToSpeedUp>();
    SceneObject& hintRoot = MakeUiElement(scene, hint, "Root", {0.5f, 0.5f}, {760, 96});
    auto& hintImage = hintRoot.AddComponent<UiImage>();
    hintImage.color = {1, 1, 1, 0.14f};
    hintImage.cornerRadius = 48;
    hintImage.raycastTarget = false;
    tapHint.text = &UiText(MakeUiElement(scene, hintRoot, "Text", {0.5f, 0.5f}, {700, 86}), "TAP TO SPEED UP",
                           54, {1, 1, 1, 0.92f});
    tapHint.root = &hintRoot;
    ui.tapToSpeedUp = &tapHint;
}

// The level-complete panel: a shade over the whole screen (it takes the touches
// the board would get), a card with the level's number and what it paid, and
// the button to the next level. Hidden until a level is complete.
void BuildLevelCompletePanel(Scene& scene, GameData& data) {
    SceneObject& root = scene.CreateObject("LevelComplete");
    auto& canvas = root.AddComponent<UiCanvas>();
    canvas.sortingOrder = kLevelCompleteSortingOrder;
    canvas.modal = true;
    root.AddComponent<UiRect>().Stretch();
    auto& complete = root.AddComponent<UI_LevelComplete>();
    complete.currentLevelIndex = data.currentLevelIndex;
    complete.canvas = &canvas;
    complete.awayPanel = scene.FindComponent<UI_AwayPanel>(); // built just before, when the game has one

    SceneObject& panel = scene.CreateObject("Panel", &root);
    panel.AddComponent<UiRect>().Stretch();
    panel.AddComponent<UiImage>().color = kPanelShade;
    complete.panel = &panel;
    SceneObject& card = MakeUiElement(scene, panel, "Card", {0.5f, 0.5f}, {900, 900}, {0, 60});
    auto& cardImage = card.AddComponent<UiImage>();
    cardImage.color = kPanelCard;
    cardImage.cornerRadius = 60;
    cardImage.outlineWidth = 8;
    cardImage.outlineColor = kPanelGold;
    complete.title = &UiText(MakeUiElement(scene, card, "Title", {0.5f, 1.0f}, {820, 130}, {0, -120}),
                             "Level complete", 86, kPanelGold);
    complete.earned = &UiText(MakeUiElement(scene, card, "Earned", {0.5f, 0.5f}, {820, 100}, {0, 150}), "",
                              64, Color::White());
    complete.stars =
        &UiText(MakeUiElement(scene, card, "Stars", {0.5f, 0.5f}, {820, 110}, {0, 30}), "", 72, kPanelGold);
    complete.bonus = &UiText(MakeUiElement(scene, card, "Bonus", {0.5f, 0.5f}, {820, 80}, {0, -70}), "", 48,
                             Color::White());
    if (data.lasting) complete.lasting = &*data.lasting;
    SceneObject& button = MakeUiElement(scene, card, "NextLevel", {0.5f, 0.0f}, {620, 180}, {0, 170});
    auto& buttonImage = button.AddComponent<UiImage>();
    buttonImage.color = kNextButton;
    buttonImage.cornerRadius = 90;
    button.AddComponent<UiButton>().onClick.Add(Callback::Of<&UI_LevelComplete::NextLevel>(complete));
    complete.button = &button;
    UiText(MakeUiElement(scene, button, "Text", {0.5f, 0.5f}, {560, 140}), "Next level", 76, Color::White());

    // Coins rain over the card as it shows; they take no taps.
    SceneObject& rain = scene.CreateObject("CoinShower", &panel);
    rain.AddComponent<UiRect>().Stretch();
    auto& shower = rain.AddComponent<Tavel::Genericsystems::CoinShower>();
    shower.canvas = &canvas;
    for (int i = 0; i < kShowerCoins; ++i) {
        SceneObject& coin = MakeUiElement(scene, rain, "Coin " + std::to_string(i), {0, 0}, kShowerCoinSize);
        auto& image = coin.AddComponent<UiImage>();
        image.color = kPanelGold;
        image.cornerRadius = kShowerCoinSize.x / 2;
        image.outlineWidth = 8;
        image.outlineColor = kShowerCoinRim;
        image.raycastTarget = false;
        shower.coins.push_back({&coin, &image});
    }
    complete.shower = &shower;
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
    if (data.levelSaves.savesOfLevel) manager.levelSaves = &data.levelSaves;
    if (data.lasting) {
        manager.lasting = &*data.lasting;
        // Counts the time played and the merges into the lasting record.
        gm.AddComponent<PlayRecord>().lasting = &*data.lasting;
    }
    for (const LevelDescription& level : data.levels) manager.Levels.push_back(MakeLevelTemplate(level));
    for (const LevelDescription& level : data.randomLevels)
        manager.RandomLevels.push_back(MakeLevelTemplate(level));
    // Past the authored levels, a new board for every index.
    if (data.generated) {
        auto& generated = gm.AddComponent<GeneratedLevels>();
        generated.data = &data;
        manager.pastAuthored = &generated;
    }

    AddBoardCamera(scene);

    BuildGameUi(scene, data);
    BuildAwayEarnings(scene, data);
    BuildLevelCompletePanel(scene, data);
    BuildGuide(scene, dynamic_cast<Tavel::Cref::CrefINT*>(data.brain->Find("tutorialStep")),
               scene.FindComponent<UI_TapToSpeedUp>());
    SettingsParts settings;
    settings.sound = dynamic_cast<Tavel::Cref::CrefBOOL*>(data.brain->Find("soundOn"));
    settings.vibration = dynamic_cast<Tavel::Cref::CrefBOOL*>(data.brain->Find("hapticsOn"));
    settings.levelEarnings = dynamic_cast<Tavel::Cref::CrefDOUBLE*>(data.brain->Find("levelEarnings"));
    if (data.lasting) settings.lasting = &*data.lasting;
    settings.saves = data.saves;
    BuildSettings(scene, settings);
    SceneObject& effects = scene.CreateObject("UIEffects");
    auto& effectsManager = effects.AddComponent<Tavel::Core::UIEffectsManager>();
    effectsManager.MyCam = &effects.AddComponent<Camera>();
    if (data.recordingHand) BuildRecordingHand(scene);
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
    case kLogoScene:
        return "Logo";
    case kGameScene:
        return "Game";
    default:
        return "none";
    }
}

} // namespace orbisk
