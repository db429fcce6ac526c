/*
 * Builds the kit level's object tree: the returned Template creates the level with its
 * CounterLevel and KitLevelFlow, then the world, the chest, the interface and the start cover. A
 * KitBuild carries the shared references through these steps, and several of them hand the flow
 * what they made, such as texts, buttons, the coin spawner and the leaderboard. The counter and
 * the flow must exist first, because the steps write to them and bind callbacks to the flow. The
 * camera is read from GameManager::Cam during the build, so it has to be set before the template
 * runs. After that the parts are linked by the shared variables and events of the kit's crefs and
 * by the callbacks added here.
 */
#include "app/KitLevelBuilder.h"

#include "app/LeaderboardPanel.h"
#include "app/UiBuild.h"
#include "app/WorldBuild.h"
#include "core/GameManager.h"
#include "core/example/CounterLevel.h"
#include "core/example/CrefTester.h"
#include "core/example/KeyToggle.h"
#include "core/example/KitLevelFlow.h"
#include "cref/Crefs.h"
#include "cref/helper/CrefListener.h"
#include "effects/CoinFX.h"
#include "effects/CoinSpawner.h"
#include "effects/FloatingText.h"
#include "effects/FloatingTextSpawner.h"
#include "effects/TapToStart.h"
#include "kit/ChestUnlocker.h"
#include "kit/HoldToUnlock.h"
#include "kit/ObstacleMover.h"
#include "kit/SideMover.h"
#include "kit/Unlocker.h"
#include "leaderboard/LeaderboardController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

#include <memory>

namespace orbisk {

namespace {

using Tavel::Example::CounterLevel;
using Tavel::Example::KitLevelFlow;

// The chest's collider layer: its own, so the hold ray meets nothing else.
constexpr int kChestLayer = 12;
// A ground label's box, in font sizes: room for a title or a short sentence.
constexpr Vec2 kLabelBox{9, 1.5f};
// Places in the world, on the board camera's ground (the merge board's middle is near (0.45, 0, -0.6)).
constexpr Vec3 kRoadAt{0.45f, 0, 4.3f};
// The ground tile is centred at z -0.4 and is 12.6 deep, so it runs from -6.7 to 5.9. The chest at
// -3.6 and the road at 4.3 both fit on it, with the obstacle's default track at 0.8 between them.
constexpr Vec3 kChestAt{0.45f, 0, -3.6f};

constexpr Color kGround{0.13f, 0.16f, 0.27f, 1};
constexpr Color kRoad{0.22f, 0.26f, 0.40f, 1};
constexpr Color kRunner{0.30f, 0.78f, 0.98f, 1};
constexpr Color kObstacle{0.95f, 0.36f, 0.36f, 1};
// Colours the two end discs and also the road's hint text.
constexpr Color kMarker{0.40f, 0.46f, 0.66f, 1};
constexpr Color kChestBody{0.62f, 0.38f, 0.16f, 1};
constexpr Color kChestLid{0.74f, 0.48f, 0.20f, 1};
constexpr Color kGold{1.0f, 0.80f, 0.22f, 1};
// The alpha of 0.88 lets a little of the world show through the cards.
constexpr Color kCardColor{0.06f, 0.08f, 0.16f, 0.88f};
constexpr Color kButton{0.20f, 0.24f, 0.40f, 0.95f};
constexpr Color kButtonHot{0.16f, 0.72f, 0.38f, 1};
constexpr Color kCoinFace{1.0f, 0.80f, 0.20f, 1};
constexpr Color kCoinRim{0.85f, 0.55f, 0.05f, 1};
// Canvas units. The corner radius of the coin is derived from it, so the disc stays round when
// this changes.
constexpr float kCoinSize = 56;

// The meshes of the kit level, made once with its template.
struct KitMeshes {
    std::shared_ptr<const Mesh> ground =
        std::make_shared<Mesh>(Mesh::RoundedTile({10.4f, 0.1f, 12.6f}, 0.6f));
    std::shared_ptr<const Mesh> road = std::make_shared<Mesh>(Mesh::RoundedTile({7.4f, 0.12f, 1.3f}, 0.4f));
    std::shared_ptr<const Mesh> runner = std::make_shared<Mesh>(Mesh::RoundedTile({0.9f, 0.9f, 0.9f}, 0.25f));
    std::shared_ptr<const Mesh> obstacle = std::make_shared<Mesh>(Mesh::Box({1.6f, 0.8f, 0.5f}));
    // One mesh serves both end points of the obstacle's path.
    std::shared_ptr<const Mesh> marker = std::make_shared<Mesh>(Mesh::Cylinder(0.28f, 0.08f));
    std::shared_ptr<const Mesh> chestBody =
        std::make_shared<Mesh>(Mesh::RoundedTile({2.4f, 1.2f, 1.5f}, 0.15f));
    // Slightly larger than the body, 2.5 by 1.6 against 2.4 by 1.5, so the lid overhangs it.
    std::shared_ptr<const Mesh> chestLid =
        std::make_shared<Mesh>(Mesh::RoundedTile({2.5f, 0.35f, 1.6f}, 0.15f));
    std::shared_ptr<const Mesh> goldCoin = std::make_shared<Mesh>(Mesh::Cylinder(0.35f, 0.12f));
};

// A bundle of references for one run of the template. It owns nothing and must not be kept after
// the build, since it refers to locals and to data held by the template.
struct KitBuild {
    Scene& scene;
    SceneObject& level;
    const KitLevelDescription& kit;
    const KitMeshes& meshes;
    CounterLevel& counter;
    KitLevelFlow& flow;
};

// The label's box grows with its font size: at size 0.6, kLabelBox gives 5.4 by 0.9 world units. A
// longer text needs a larger kLabelBox, which changes the other ground labels too.
TextLabel& GroundLabel(Scene& scene, SceneObject& parent, const char* name, std::string_view text, float size,
                       Vec3 at, Color color) {
    return FaceUpLabel(scene, parent, name, text, size, at, color, kLabelBox);
}

// A floating text: a label lying on the ground under an object without rotation.
Template MakeFloatingTextTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& o = scene.CreateObject("FloatingText", parent);
        auto& text = o.AddComponent<Tavel::Genericsystems::FloatingText>();
        // The component keeps a pointer to its own child label, so the two live and die together.
        // The label starts empty, lifted 0.4 off the object's position.
        text.text = &GroundLabel(scene, o, "label", "", 0.75f, {0, 0.4f, 0}, Color::White());
        return o;
    };
}

// A coin: a small gold disc with a rim, anchored at the layer's lower-left corner so its position is a
// point of the canvas.
Template MakeCoinTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& o = scene.CreateObject("Coin", parent);
        auto& rect = o.AddComponent<UiRect>();
        rect.AnchorAt({0, 0}, {kCoinSize, kCoinSize});
        auto& image = o.AddComponent<UiImage>();
        image.color = kCoinFace;
        // Half the side turns the square into a circle: 56 gives a radius of 28.
        image.cornerRadius = kCoinSize * 0.5f;
        image.outlineWidth = 6;
        image.outlineColor = kCoinRim;
        // A coin in flight must not catch a press meant for a button under it.
        image.raycastTarget = false;
        o.AddComponent<Tavel::GenericSystems::CoinFX>();
        return o;
    };
}

void BuildWorld(const KitBuild& b) {
    SceneObject& world = Child(b.scene, b.level, "World");
    Child(b.scene, world, "Ground", {0.45f, -0.1f, -0.4f})
        .AddComponent<MeshRenderer>(b.meshes.ground, kGround);

    // The road and its runner, steered by dragging sideways.
    SceneObject& road = Child(b.scene, world, "Road", kRoadAt);
    road.AddComponent<MeshRenderer>(b.meshes.road, kRoad);
    GroundLabel(b.scene, road, "Hint", "drag sideways", 0.42f, {0, 0.1f, -1.05f}, kMarker);
    // A child of the road, so its position is relative to the road and it starts in the middle,
    // 0.5 up.
    SceneObject& runner = Child(b.scene, road, "Runner", {0, 0.5f, 0});
    runner.AddComponent<MeshRenderer>(b.meshes.runner, kRunner);
    // The mover sits on the road, which stays put, and is given the runner as the model to move.
    auto& mover = road.AddComponent<Tavel::Genericsystems::Control::SideMover>();
    mover.model = runner;
    mover.speed = b.kit.sideMoverSpeed;

    // The obstacle and its two end points.
    const KitObstacle& o = b.kit.obstacle;
    // The end points are objects of their own, because the mover takes its two places from objects
    // and not from numbers. Their positions are relative to World, and the turns are stored as
    // rotations about Y.
    SceneObject& pointA = Child(b.scene, world, "PointA", o.pointA);
    pointA.GetTransform().SetRotation(Quat::Euler({0, o.turnA, 0}));
    pointA.AddComponent<MeshRenderer>(b.meshes.marker, kMarker);
    SceneObject& pointB = Child(b.scene, world, "PointB", o.pointB);
    pointB.GetTransform().SetRotation(Quat::Euler({0, o.turnB, 0}));
    pointB.AddComponent<MeshRenderer>(b.meshes.marker, kMarker);
    // Starts at point A with A's turn, raised by 0.4, half the box's height of 0.8. With the
    // default point that is (-3, 0.4, 0.8), while the markers stay at height 0.
    SceneObject& obstacle = Child(b.scene, world, "Obstacle", o.pointA + Vec3{0, 0.4f, 0});
    obstacle.GetTransform().SetRotation(Quat::Euler({0, o.turnA, 0}));
    obstacle.AddComponent<MeshRenderer>(b.meshes.obstacle, kObstacle);
    // Placed on World and not on the obstacle, so the object that runs the shuttle is not the one
    // being moved and shaken.
    auto& shuttle = world.AddComponent<ObstacleMover>();
    shuttle.MovingObstacle = obstacle;
    shuttle.PointA = pointA;
    shuttle.PointB = pointB;
    shuttle.STARTDELAY = o.startDelay;
    shuttle.MotionTime = o.motionTime;
    shuttle.EffectRotation = o.effectRotation;
    shuttle.ShakeBeforeMove = o.shakeBeforeMove;
    shuttle.ShakeTime = o.shakeTime;
    shuttle.ShakeAmount = o.shakeAmount;
    shuttle.ShakeRot_Amount = o.shakeRotAmount;
    shuttle.Point_A_StayDelay = o.stayA;
    shuttle.Point_B_StayDelay = o.stayB;
}

// Sets up the chest, its hidden treasure and the hold that opens it. Three components share the
// work: HoldToUnlock has the camera and the collider to test, Unlocker has the progress text and
// the treasure, and ChestUnlocker has the hold time and the lid.
void BuildChest(const KitBuild& b) {
    SceneObject& chest = Child(b.scene, b.level, "Chest", kChestAt);
    SceneObject& body = Child(b.scene, chest, "Body", {0, 0.6f, 0});
    body.AddComponent<MeshRenderer>(b.meshes.chestBody, kChestBody);
    // The lid turns about its back edge.
    SceneObject& hinge = Child(b.scene, chest, "Hinge", {0, 1.2f, 0.75f});
    // The offset undoes most of the hinge's shift: 0.75 - 0.78 puts the lid at z -0.03 in the
    // chest, almost centred over the body. Moving the hinge therefore means changing this offset
    // as well.
    SceneObject& lid = Child(b.scene, hinge, "Lid", {0, 0.17f, -0.78f});
    lid.AddComponent<MeshRenderer>(b.meshes.chestLid, kChestLid);
    auto& collider = chest.AddComponent<BoxCollider>();
    // Larger than the body on each axis, 2.6 by 1.8 by 1.8 against 2.4 by 1.2 by 1.5, and centred
    // higher, so that a press on the lid counts as well.
    collider.size = {2.6f, 1.8f, 1.8f};
    collider.center = {0, 0.8f, 0};
    collider.layer = kChestLayer;
    auto& chestLock = chest.AddComponent<Tavel::Genericsystems::ChestUnlocker>();
    chestLock.holdSeconds = b.kit.chestHoldSeconds;
    // The hinge is passed instead of the lid mesh; turning the mesh itself would spin it about its
    // own middle.
    chestLock.lid = hinge;

    SceneObject& treasure = Child(b.scene, chest, "Treasure", {0, 1.3f, 0});
    // Three coins in a rising row: x is -0.5, 0 and 0.5, and y is 0, 0.1 and 0.2.
    for (int i = 0; i < 3; ++i)
        Child(b.scene, treasure, "Gold",
              {-0.5f + 0.5f * static_cast<float>(i), 0.1f * static_cast<float>(i), 0})
            .AddComponent<MeshRenderer>(b.meshes.goldCoin, kGold);
    GroundLabel(b.scene, treasure, "Open", "Open!", 0.6f, {0, 0.5f, -1.5f}, kGold);
    // Hides the coins and the "Open!" label together, as both are children of the treasure. The
    // unlocker is given this object below as its hidingObject.
    treasure.SetActive(false);

    SceneObject& lockObject = Child(b.scene, chest, "ChestLock");
    auto& unlocker = lockObject.AddComponent<Tavel::Genericsystems::Unlocker>();
    unlocker.autoInit = true;
    // Points back at the chest, the object that carries the ChestUnlocker.
    unlocker.unlockControllerObject = &chest;
    unlocker.hidingObject = &treasure;
    // The label hangs on the lock object and not on the treasure, so it can be seen while the
    // treasure is hidden.
    unlocker.unlockerText = &GroundLabel(b.scene, lockObject, "Progress", "Hold to open 0%", 0.5f,
                                         {0, 1.3f, -1.3f}, Color::White());
    auto& hold = chest.AddComponent<Tavel::Genericsystems::HoldToUnlock>();
    hold.unlocker = &unlocker;
    // The same collider that was put on kChestLayer above; the hold is tied to this one box.
    hold.target = &collider;
    hold.camera = GameManager::Cam.Get();
    // Each step rewrites the progress text.
    unlocker.OnUnlockStart.Add(Callback::Of<&Tavel::Genericsystems::Unlocker::UpdateText>(unlocker));
    unlocker.OnUnlockStop.Add(Callback::Of<&Tavel::Genericsystems::Unlocker::UpdateText>(unlocker));
    // A child of the chest and not of the treasure, so it stays active while the treasure is
    // switched off.
    b.flow.winTarget = Child(b.scene, chest, "WinTarget", {0, 2.0f, 0});
}

// Makes a pill-shaped button whose text scales with its height. A size of 175 by 100 gives a
// corner radius of 50, a text box of 145 by 76 and a font size of 42. The returned object lets the
// caller register the button with the flow.
SceneObject& Button(Scene& scene, SceneObject& parent, const char* name, Vec2 anchor, Vec2 size, Vec2 at,
                    std::string_view text, Color color, const Callback& onClick) {
    SceneObject& button = MakeUiElement(scene, parent, name, anchor, size, at);
    auto& image = button.AddComponent<UiImage>();
    image.color = color;
    image.cornerRadius = size.y * 0.5f;
    button.AddComponent<UiButton>().onClick.Add(onClick);
    UiText(MakeUiElement(scene, button, "Text", {0.5f, 0.5f}, {size.x - 30, size.y - 24}), text,
           size.y * 0.42f, Color::White());
    return button;
}

// The status card: clicks, the level's score, the totals and the banner of the win.
void BuildStatus(const KitBuild& b, SceneObject& ui) {
    SceneObject& card = MakeUiElement(b.scene, ui, "Status", {0.5f, 1}, {1010, 250}, {0, -320});
    auto& image = card.AddComponent<UiImage>();
    image.color = kCardColor;
    image.cornerRadius = 40;
    // Lets presses pass through the card. The counter ignores presses over UI, so a card that
    // caught them would turn a large part of the screen into a dead area for clicks.
    image.raycastTarget = false;
    // The flow keeps pointers to the four texts of this card; the strings given here are what
    // shows until one is rewritten.
    b.flow.clicksText = &UiText(MakeUiElement(b.scene, card, "Clicks", {0.27f, 1}, {480, 80}, {0, -55}),
                                "Clicks 0 / 5", 58, Color::White());
    b.flow.scoreText = &UiText(MakeUiElement(b.scene, card, "Score", {0.73f, 1}, {480, 80}, {0, -55}),
                               "Level score 0", 58, kGold);
    b.flow.totalText = &UiText(MakeUiElement(b.scene, card, "Totals", {0.5f, 1}, {940, 64}, {0, -130}),
                               "Total 0   Best 0", 46, Color::White());
    b.flow.bannerText = &UiText(MakeUiElement(b.scene, card, "Banner", {0.5f, 1}, {960, 60}, {0, -200}),
                                "Click 5 times to win", 42, {0.72f, 0.80f, 1.0f, 1});
}

// The shared-variable tester: the value it shows and its four operations.
void BuildTester(const KitBuild& b, SceneObject& ui) {
    SceneObject& card = MakeUiElement(b.scene, ui, "CrefTester", {0.5f, 1}, {1010, 130}, {0, -520});
    auto& image = card.AddComponent<UiImage>();
    image.color = kCardColor;
    image.cornerRadius = 40;
    // Added before the operations table, because the four callbacks bind to this component.
    auto& tester = card.AddComponent<Tavel::Example::CrefTester>();
    tester.rndVal = b.kit.crefs.rndVal;
    tester.text =
        &UiText(MakeUiElement(b.scene, card, "Value", {0, 0.5f}, {180, 100}, {110, 0}), "-", 56, kGold);
    struct Op {
        const char* name;
        Callback call;
    };
    const Op ops[] = {
        {"Random", Callback::Of<&Tavel::Example::CrefTester::SetRandomValue>(tester)},
        {"Save", Callback::Of<&Tavel::Example::CrefTester::SaveValue>(tester)},
        {"Load", Callback::Of<&Tavel::Example::CrefTester::LoadValue>(tester)},
        {"Show", Callback::Of<&Tavel::Example::CrefTester::UpdateText>(tester)},
    };
    // Button centres run 290, 480, 670 and 860. The step of 190 is the button width of 175 plus a
    // gap of 15, so a new width needs a new step.
    float x = 290;
    for (const Op& op : ops) {
        SceneObject& button =
            Button(b.scene, card, op.name, {0, 0.5f}, {175, 100}, {x, 0}, op.name, kButton, op.call);
        // Registered under a prefixed name, such as "testerRandom" or "testerSave", so the names
        // cannot clash with the toggles below.
        b.flow.buttons.emplace_back(std::string("tester") + op.name, &button);
        x += 190;
    }
}

// Toggles for the modifier keys, and the leaderboard button, along the bottom.
void BuildControls(const KitBuild& b, SceneObject& ui) {
    struct Toggle {
        const char* name;
        const char* text;
        Key key;
        float x;
    };
    // The places are 340 apart for buttons 320 wide, which leaves gaps of 20.
    const Toggle toggles[] = {{"shift", "SHIFT +100", Key::LeftShift, -340},
                              {"control", "CTRL +999", Key::LeftControl, 0},
                              {"alt", "ALT +10000", Key::LeftAlt, 340}};
    for (const Toggle& t : toggles) {
        SceneObject& button = MakeUiElement(b.scene, ui, t.name, {0.5f, 0}, {320, 130}, {t.x, 150});
        auto& image = button.AddComponent<UiImage>();
        image.color = kButton;
        image.cornerRadius = 65;
        auto& toggle = button.AddComponent<Tavel::Example::KeyToggle>();
        toggle.key = t.key;
        toggle.image = &image;
        // The same colour the image starts with, so a toggle that has been switched off looks like
        // one that was never pressed.
        toggle.offColor = kButton;
        button.AddComponent<UiButton>().onClick.Add(Callback::Of<&Tavel::Example::KeyToggle::Toggle>(toggle));
        UiText(MakeUiElement(b.scene, button, "Text", {0.5f, 0.5f}, {290, 100}), t.text, 50, Color::White());
        b.flow.buttons.emplace_back(t.name, &button);
    }
    // Bound to the flow and not to the leaderboard, whose panel does not exist yet at this point
    // of BuildUi.
    SceneObject& board =
        Button(b.scene, ui, "LeaderboardButton", {0.5f, 0}, {700, 140}, {0, 320}, "LEADERBOARD", kButtonHot,
               Callback::Of<&KitLevelFlow::RevealLeaderboard>(b.flow));
    b.flow.buttons.emplace_back("leaderboard", &board);
}

// Coins fly in a layer over the whole canvas, to a target the flow puts on the money counter.
void BuildCoins(const KitBuild& b, SceneObject& ui) {
    // Created after the cards and buttons, as the last child of the kit's canvas root.
    SceneObject& layer = b.scene.CreateObject("Coins", &ui);
    layer.AddComponent<UiRect>().Stretch();
    auto& spawner = layer.AddComponent<Tavel::GenericSystems::CoinSpawner>();
    spawner.coinTemplate = MakeCoinTemplate();
    SceneObject& target = b.scene.CreateObject("CoinTarget", &layer);
    // One target object is shared by the spawner and the flow, so when the flow moves it the
    // spawner's target moves as well.
    spawner.CoinUITargetPos = target;
    spawner.worldCamera = GameManager::Cam.Get();
    b.flow.coins = &spawner;
    b.flow.coinTarget = target;
    // The money counter is not part of this level, so it is looked up by name as UI / MoneyBar /
    // Coin. If a step of the path is not found, moneyIcon is left as it was and the build goes on.
    if (SceneObject* ui0 = b.scene.Find("UI"))
        if (Transform* bar = ui0->GetTransform().Find("MoneyBar"))
            if (Transform* coin = bar->Find("Coin")) b.flow.moneyIcon = &coin->Object();
}

// The start cover: a dimmed screen that the first tap takes away.
void BuildStartCover(const KitBuild& b) {
    // The cover has its own canvas, so its place above the other canvases is set by a sorting
    // order and not by the order of building.
    SceneObject& root = Child(b.scene, b.level, "StartCover");
    root.AddComponent<UiCanvas>().sortingOrder = kKitCoverSortingOrder;
    root.AddComponent<UiRect>().Stretch();
    root.AddComponent<Tavel::Genericsystems::TapToStart>();
    // A canvas draws (and hit-tests) the elements below it, so the shade is a child of its own.
    SceneObject& shade = b.scene.CreateObject("Shade", &root);
    shade.AddComponent<UiRect>().Stretch();
    // An alpha of 0.80 darkens the level but leaves it visible behind the title.
    shade.AddComponent<UiImage>().color = {0.03f, 0.04f, 0.10f, 0.80f};
    UiText(MakeUiElement(b.scene, shade, "Title", {0.5f, 0.58f}, {960, 170}), "ORBISK KIT", 130, kGold);
    UiText(MakeUiElement(b.scene, shade, "Tap", {0.5f, 0.47f}, {900, 110}), "TAP TO START", 80,
           Color::White());
}

// Builds the kit's canvas and then the leaderboard's, kept apart so that each has its own sorting
// order. The parts of the first canvas are created in the order of the calls, with the coins last.
void BuildUi(const KitBuild& b) {
    SceneObject& root = Child(b.scene, b.level, "KitUI");
    auto& canvas = root.AddComponent<UiCanvas>();
    canvas.sortingOrder = kKitUiSortingOrder;
    root.AddComponent<UiRect>().Stretch();
    b.flow.canvas = &canvas;
    BuildStatus(b, root);
    BuildTester(b, root);
    BuildControls(b, root);
    BuildCoins(b, root);

    SceneObject& boardCanvas = Child(b.scene, b.level, "LeaderboardCanvas");
    boardCanvas.AddComponent<UiCanvas>().sortingOrder = kLeaderboardSortingOrder;
    boardCanvas.AddComponent<UiRect>().Stretch();
    // Closing goes through the flow, as opening from the button does, so the flow takes part in
    // both.
    auto& leaderboard = BuildLeaderboardPanel(b.scene, boardCanvas, b.kit,
                                              Callback::Of<&KitLevelFlow::CloseLeaderboard>(b.flow));
    b.flow.leaderboard = &leaderboard;
    // The leaderboard signal opens it; the listener sits on the level, which stays active.
    auto& listener = b.level.AddComponent<Tavel::Cref::Helper::CrefListener>();
    // Revealing is a reaction to the signal; a run at start would open the panel before anyone
    // asked for it.
    listener.runOnValueChangeOnStart = false;
    listener.cref = b.kit.crefs.revealLeadderBoard;
    listener.OnValueChangeUEvent.Add(
        Callback::Of<&Tavel::UI::Leaderboard::LeaderboardController::Reveal>(leaderboard));
}

// Gives the counter and the flow the same shared variables and events. The level score, the money,
// the win and the reveal signal are common to both, so what one changes or raises there reaches
// the other without a direct call.
void WireCounter(const KitBuild& b) {
    const KitLevelCrefs& c = b.kit.crefs;
    CounterLevel& counter = b.counter;
    counter.playerInlevelScore = c.playerInLevelScore;
    counter.revealLeadderBoard = c.revealLeadderBoard;
    counter.WinGameEvent = c.WinGameEvent;
    counter.LoseGameEvent = c.LoseGameEvent;
    counter.EndLevelEvent = c.EndLevelEvent;
    counter.playerMoney = c.playerMoney;
    // The level has buttons of its own: pressing one is not a click.
    counter.ignorePressesOverUi = true;
    KitLevelFlow& flow = b.flow;
    flow.counter = &counter;
    flow.camera = GameManager::Cam.Get();
    // The total and best scores go to the flow alone; the counter is given just the score of the
    // current level.
    flow.levelScore = c.playerInLevelScore;
    flow.totalScore = c.playerTotalScore;
    flow.bestScore = c.playerMaxLevelScore;
    flow.money = c.playerMoney;
    flow.win = c.WinGameEvent;
    flow.reveal = c.revealLeadderBoard;
    flow.clickCoins = b.kit.clickCoins;
    flow.moneyCoins = b.kit.moneyCoins;
}

} // namespace

// The description is moved into the template, which can be run again to build a fresh level. Its
// kit part is dereferenced on each run, so it must be set before the description is passed in.
Template MakeKitLevelTemplate(LevelDescription description) {
    // Made once, outside the lambda, and shared: each level built by this template draws the same
    // meshes.
    auto meshes = std::make_shared<const KitMeshes>();
    return [d = std::move(description), meshes](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& level = scene.CreateObject(d.name, parent);
        auto& counter = level.AddComponent<CounterLevel>();
        SceneObject& texts = Child(scene, level, "FloatingTextSpawner");
        texts.AddComponent<Tavel::Genericsystems::FloatingTextSpawner>().textTemplate =
            MakeFloatingTextTemplate();
        // The flow gets a child object of its own, separate from the counter on the level object.
        auto& flow = Child(scene, level, "KitLevelFlow").AddComponent<KitLevelFlow>();
        const KitBuild b{scene, level, *d.kit, *meshes, counter, flow};
        // The remaining steps read the kit, write to the flow and bind callbacks to it, so they
        // rely on the objects created above. BuildUi also adds its listener to the level object
        // itself.
        WireCounter(b);
        BuildWorld(b);
        BuildChest(b);
        BuildUi(b);
        BuildStartCover(b);
        return level;
    };
}

} // namespace orbisk
