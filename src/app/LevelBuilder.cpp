#include "app/LevelBuilder.h"

#include "app/ConveyorBuilder.h"
#include "app/FeedbackBuild.h"
#include "app/KitLevelBuilder.h"
#include "app/LevelLook.h"
#include "app/UiBuild.h"
#include "app/WorldBuild.h"

#include "board/BoardFraming.h"
#include "board/IndicatorChecker.h"
#include "board/Line.h"
#include "board/LineManager.h"
#include "board/PlacementPoint.h"
#include "board/PlacementPointManager.h"
#include "conveyor/ConveyorManager.h"
#include "conveyor/ConveyorObjectSpawer.h"
#include "core/GameManager.h"
#include "core/OrbiskLevelManager.h"
#include "core/SettingsPanel.h"
#include "core/UI_Major.h"
#include "cref/Crefs.h"
#include "cref/helper/CrefListener.h"
#include "economy/ClickSpeedHandler.h"
#include "economy/IncomeTextUpdater.h"
#include "economy/MoneyComponent.h"
#include "economy/MoneyGainer.h"
#include "economy/NumberMoneyGainHandler.h"
#include "economy/TapTapSpeedHandler.h"
#include "economy/UI_FloatingText.h"
#include "economy/UI_TapToSpeedUp.h"
#include "input/DragHandler.h"
#include "input/Draggable.h"
#include "input/InputHandler.h"
#include "input/PlacementChecker.h"
#include "input/PlayerController.h"
#include "input/RaycastController.h"
#include "numbers/MergeHandler.h"
#include "numbers/Number.h"
#include "numbers/NumberManager.h"
#include "numbers/NumberTable.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/text/LabelBackdrop.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "progression/UnlockCost.h"
#include "progression/UnlockManager.h"
#include "progression/UnlockSystem.h"
#include "progression/UpgradeCard.h"
#include "progression/UpgradeCardAdd.h"
#include "progression/UpgradeCardSpeed.h"
#include "progression/UpgradeManager.h"
#include "save/PlacementPointSaveHandler.h"

#include <memory>
#include <string>

namespace orbisk {

namespace {

// A level's look with the meshes made from it: made once with the level's
// template and shared by every instance of the level and of its pieces,
// never made per frame.
struct Style {
    Style(const LevelLook& levelLook, const BoardLayout& boardLayout)
        : look(levelLook), layout(boardLayout), tile(Tile(look.shapes.piece)),
          slotPad(Tile(look.shapes.slotPad)), marker(Tile(look.shapes.marker)),
          cap(std::make_shared<Mesh>(Mesh::Box(look.shapes.cap))),
          dot(std::make_shared<Mesh>(Mesh::Sphere(look.shapes.dotRadius))), coin(Cylinder(look.shapes.coin)),
          lockButton(Tile(look.shapes.lockButton)), lockRing(Tile(look.shapes.lockRing)) {}

    LevelLook look;
    BoardLayout layout;
    std::shared_ptr<const Mesh> tile;
    std::shared_ptr<const Mesh> slotPad;
    std::shared_ptr<const Mesh> marker;
    std::shared_ptr<const Mesh> cap;
    std::shared_ptr<const Mesh> dot;
    std::shared_ptr<const Mesh> coin;
    std::shared_ptr<const Mesh> lockButton;
    std::shared_ptr<const Mesh> lockRing;

private:
    static std::shared_ptr<const Mesh> Tile(const TileShape& s) {
        return std::make_shared<Mesh>(Mesh::RoundedTile(s.size, s.cornerRadius));
    }
    static std::shared_ptr<const Mesh> Cylinder(const CylinderShape& s) {
        return std::make_shared<Mesh>(Mesh::Cylinder(s.radius, s.height));
    }
};

// Room between a price and the ends of its badge (world units).
constexpr float kBadgePadding = 0.08f;
// The multiplier label lies just over its disc, and rises with the disc's top when it stretches.
constexpr float kMultiplierLabelHeight = 0.08f;
constexpr float kDiscStretch = 2.5f; // the line's bounce peak

// Room the board's framing keeps beyond the outermost marks (world units), and over a rising
// text's em box (it pops a little larger than its size before it settles).
constexpr float kFramingSideRoom = 0.1f;
constexpr float kFramingTextRoom = 0.35f;

// Pieces about beyond one per slot: the two of a merge shrink for half a second while the new one
// already stands in the slot, and a quick player merges again before they are gone.
constexpr std::size_t kPiecesInFlight = 4;
// Pieces under one slot's holder at once: its own, the two of a merge there, one flying in.
constexpr std::size_t kPiecesPerHolder = 4;

constexpr std::uint32_t Bit(LevelLayer layer) { return 1u << static_cast<int>(layer); }

// A board label's box, in font sizes: room for a short price or multiplier.
constexpr Vec2 kLabelBox{4, 1.4f};

TextLabel& AddLabel(Scene& scene, SceneObject& parent, const char* name, std::string_view text, float size,
                    Vec3 at, Color color) {
    return FaceUpLabel(scene, parent, name, text, size, at, color, kLabelBox);
}

MeshRenderer& AddRenderer(SceneObject& object, const std::shared_ptr<const Mesh>& mesh, Color color,
                          bool lit = true) {
    return object.AddComponent<MeshRenderer>(mesh, color, lit);
}

PlacementPoint& BuildSlot(Scene& scene, SceneObject& parent, const SlotDescription& d, Vec3 localPos,
                          const LevelCrefs& crefs, const Style& style, const UnlockCost* prices) {
    const LevelColors& colors = style.look.colors;
    SceneObject& o = Child(scene, parent, "Slot " + std::to_string(d.id), localPos);
    auto& slot = o.AddComponent<PlacementPoint>();
    slot.id = d.id;
    slot.pointType = d.kind;
    auto& collider = o.AddComponent<BoxCollider>();
    collider.size = style.look.colliders.slot;
    collider.layer = static_cast<int>(LevelLayer::Slot);
    slot.boxCollider = &collider;

    // What a locked slot hides until it is bought.
    SceneObject& content = Child(scene, o, "content");
    SceneObject& pad = Child(scene, content, "mesh", {0, -0.3f, 0});
    AddRenderer(pad, style.slotPad, colors.slotPad);
    slot.meshRoot = &pad;
    SceneObject& hover = Child(scene, content, "hover", {0, -0.32f, 0});
    AddRenderer(hover, style.marker, colors.hover, false);
    hover.SetActive(false);
    slot.hoverObject = &hover;
    SceneObject& notConnected = Child(scene, content, "notConnected", {0, -0.34f, 0});
    AddRenderer(notConnected, style.marker, colors.notConnected, false);
    slot.notConnectedRoot = &notConnected;
    auto& caps = o.AddComponent<IndicatorChecker>();
    SceneObject& left = Child(scene, content, "capLeft", {-0.62f, -0.28f, 0});
    SceneObject& right = Child(scene, content, "capRight", {0.62f, -0.28f, 0});
    AddRenderer(left, style.cap, colors.cap);
    AddRenderer(right, style.cap, colors.cap);
    left.SetActive(false);
    right.SetActive(false);
    caps.left = &left;
    caps.right = &right;
    slot.indicatorChecker = &caps;

    SceneObject& holder0 = Child(scene, o, "numberParent0");
    SceneObject& holder = Child(scene, holder0, "numberParent");
    slot.numberParent0 = &holder0;
    slot.numberParent = &holder;
    holder.GetTransform().ReserveChildren(kPiecesPerHolder);

    if (d.hasLock) {
        // A dim socket shows where a slot can be bought, before its lock is revealed.
        AddRenderer(Child(scene, o, "socket", {0, -0.36f, 0}), style.slotPad, colors.socket);
        SceneObject& lockObject = Child(scene, o, "lock");
        auto& lock = lockObject.AddComponent<UnlockSystem>();
        lock.startAsUnlocked = d.startUnlocked;
        lock.unlockLevel = crefs.unlockLevel;
        lock.slotId = d.id;
        lock.toUnlockRoot = &content;
        lock.unlockCost = prices;
        lock.costMultiplier = d.costMultiplier;
        // The circle turns green as soon as the money covers the price.
        auto& affordable = lockObject.AddComponent<Tavel::Cref::Helper::CrefListener>();
        affordable.cref = crefs.moneyReal;
        affordable.OnValueChangeUEvent.Add(Callback::Of<&UnlockSystem::CheckCanBuy>(lock));
        affordable.SetEnabled(false); // switched on when the lock is first active
        lock.crefListener = &affordable;
        // The buy button: a badge with its price and the ring that says whether the money covers it.
        // Badge and ring widen with the price, the price itself keeps its size.
        SceneObject& button = Child(scene, lockObject, "button", {0, -0.1f, 0});
        lock.Root = &button;
        SceneObject& face = Child(scene, button, "face");
        AddRenderer(face, style.lockButton, colors.lock);
        SceneObject& ring = Child(scene, button, "circle", {0, -0.02f, 0});
        lock.circle = &AddRenderer(ring, style.lockRing, colors.lockRing, false);
        TextLabel& price =
            AddLabel(scene, button, "price", "", style.look.texts.price, {0, 0.12f, 0}, colors.price);
        price.fontStyle = FontStyle::Regular; // narrower figures: long prices need less badge
        lock.moneyText = &price;
        auto& backdrop = button.AddComponent<LabelBackdrop>();
        backdrop.label = &price;
        backdrop.parts = {{&face, style.look.shapes.lockButton.size.x * 0.5f},
                          {&ring, style.look.shapes.lockRing.size.x * 0.5f}};
        // It grows to the right, over the slots still to buy, never over the piece to its left.
        backdrop.keepLeftEdge = true;
        backdrop.padding = kBadgePadding;
        auto& lockCollider = lockObject.AddComponent<BoxCollider>();
        lockCollider.size = style.look.colliders.lock;
        lockCollider.layer = static_cast<int>(LevelLayer::Unlock);
        lockCollider.SetEnabled(false);
        lock.collider = &lockCollider;
        // The whole badge buys, however far a long price has widened it.
        backdrop.hitBox = &lockCollider;
        // What rises from the tag when a purchase raises its price (a slot open from the start has none).
        if (!d.startUnlocked) {
            SceneObject& rise = Child(scene, lockObject, "priceRise");
            auto& riseText = rise.AddComponent<UI_FloatingText>();
            riseText.recycle = true;
            riseText.text =
                &AddLabel(scene, rise, "label", "", style.look.texts.rising, {}, colors.priceRise);
            rise.SetActive(false);
            lock.riseText = &riseText;
        }
        // Hidden until the line or the previous lock of the chain reveals it.
        lockObject.SetActive(false);
        if (!d.startUnlocked) content.SetActive(false);
        slot.unlockSystem = &lock;
    }
    return slot;
}

Line& BuildLine(Scene& scene, SceneObject& parent, const LineDescription& d, const LevelDescription& level,
                float z, const Style& style, const Template& floatingText,
                std::vector<Ref<PlacementPoint>>& allSlots, std::vector<Ref<UnlockSystem>>& locks) {
    const BoardLayout& layout = level.layout;
    const LevelCrefs& crefs = level.crefs;
    SceneObject& o = Child(scene, parent, "Line", {0, 0, z});
    auto& line = o.AddComponent<Line>();
    line.multiplier = d.multiplier;
    line.leadBonusFrom = level.leadBonusFrom;
    line.defaultPlacementPointCount = d.defaultPlacementPointCount;
    line.roundsToEarnMoney = crefs.roundsToEarnMoney;
    const float count = static_cast<float>(d.slots.size());
    const float firstX = -0.5f * (count - 1) * layout.slotSpacing;

    PlacementPoint* previous = nullptr;
    UnlockSystem* previousLock = nullptr;
    for (std::size_t i = 0; i < d.slots.size(); ++i) {
        const Vec3 at{firstX + static_cast<float>(i) * layout.slotSpacing, 0, 0};
        PlacementPoint& slot = BuildSlot(scene, o, d.slots[i], at, crefs, style, level.unlockCost);
        slot.IndexOnLine = static_cast<int>(i);
        slot.ownerLine = &line;
        slot.dotRoom = layout.dotRoom;
        slot.dotRecentre = layout.dotRecentre;
        // Connected slots close up towards the first one so the digits read as one number.
        SceneObject& pose = Child(scene, o, "pose " + std::to_string(d.slots[i].id),
                                  at - Vec3{layout.connectedSqueeze * static_cast<float>(i), 0, 0});
        slot.toMovePos = &pose;
        if (previous) {
            slot.neighbourL = previous;
            previous->neighbourR = &slot;
        }
        // The lock chain runs along the line: buying a slot reveals the next one.
        if (auto* lock = dynamic_cast<UnlockSystem*>(slot.GetUnlockSystem())) {
            if (previousLock) previousLock->neighbour = lock;
            previousLock = lock;
            locks.emplace_back(lock);
        }
        previous = &slot;
        line.placementPoints.emplace_back(&slot);
        allSlots.emplace_back(&slot);
    }

    SceneObject& root = Child(scene, o, "root");
    line.root = &root;
    SceneObject& dollar = Child(scene, o, "dollar", {firstX - layout.slotSpacing, 0, 0});
    line.dollarRoot = &dollar;
    line.dollarMeshRenderer = &AddRenderer(dollar, style.coin, style.look.colors.coin);
    // The multiplier point, in a column of its own past the last slot when the level asks for one.
    const Vec3 home{-firstX + layout.multiplierSpacing, 0, 0};
    SceneObject& point = Child(scene, o, "multiplierPoint", layout.multiplierColumn ? home : Vec3{});
    if (layout.multiplierColumn) line.multiplierPointHome = &Child(scene, o, "multiplierHome", home);
    SceneObject& pointMesh = Child(scene, point, "multiplierMesh");
    line.multiplierPointRoot = &point;
    line.multiplierMeshRoot = &pointMesh;
    line.multiplierMeshRenderer = &AddRenderer(pointMesh, style.coin, style.look.colors.coin);
    // The label lies on the disc and rises with the disc's top as it stretches.
    const float discTop = style.look.shapes.coin.height * 0.5f;
    SceneObject& canvas = Child(scene, point, "canvas", {0, discTop + kMultiplierLabelHeight, 0});
    line.canvas = &canvas;
    line.canvasLift = {0, discTop * (kDiscStretch - 1), 0};
    line.text =
        &AddLabel(scene, canvas, "label", "", style.look.texts.multiplier, {}, style.look.colors.lineText);
    // Payout texts start in the lane towards the line above, so they never cover a digit.
    SceneObject& textPoint = Child(scene, o, "textSpawn", {firstX, layout.textHeight, layout.textLane});
    line.floatingTextSpawnPoint = &textPoint;
    auto& gainer = o.AddComponent<MoneyGainer>();
    gainer.floatingText = floatingText;
    gainer.spawnPos = &textPoint;
    gainer.riseTo = layout.textRiseTo;
    gainer.combineSeconds = layout.textCombineSeconds;
    gainer.sideStep = layout.textSideStep;
    gainer.lastingMultiplier = level.crefs.lastingMultiplier;
    // Texts start over the line's slots, up to half a slot past its ends.
    gainer.leftmost = firstX - layout.slotSpacing * 0.5f;
    gainer.rightmost = -firstX + layout.slotSpacing * 0.5f;
    line.moneyGainer = &gainer;
    return line;
}

void BuildTray(Scene& scene, SceneObject& parent, const LevelDescription& d, const Style& style,
               NumberTable& table, std::vector<Ref<PlacementPoint>>& allSlots) {
    const UnlockCost* noPrices = nullptr;
    SceneObject& tray = Child(scene, parent, "Tray", {d.layout.trayX, 0, d.layout.trayZ});
    const float count = static_cast<float>(d.tray.size());
    const float firstX = -0.5f * (count - 1) * d.layout.traySpacing;
    for (std::size_t i = 0; i < d.tray.size(); ++i) {
        PlacementPoint& slot =
            BuildSlot(scene, tray, d.tray[i], {firstX + static_cast<float>(i) * d.layout.traySpacing, 0, 0},
                      d.crefs, style, noPrices);
        slot.IndexOnLine = static_cast<int>(i);
        table.spawnPoints.emplace_back(&slot);
        allSlots.emplace_back(&slot);
    }
    SceneObject& spawn = Child(scene, tray, "spawnPoint", {0, 0.5f, -2.0f});
    SceneObject& remove =
        Child(scene, tray, "removePoint", {firstX + count * d.layout.traySpacing + 2.0f, 0.5f, 0});
    table.spawnPoint = &spawn;
    table.removePoint = &remove;
}

// One level being built: where its objects go, what it is made from, and the
// level manager whose managers the builders below create and wire, in the
// order the level's components are created (and so run).
struct LevelBuild {
    Scene& scene;
    SceneObject& level;
    const LevelDescription& d;
    const std::shared_ptr<const Style>& style;
    OrbiskLevelManager& manager;
    const std::shared_ptr<const ConveyorMeshes>& conveyorMeshes;
};

template<class T>
T& AddManager(const LevelBuild& b, const char* name) {
    return b.scene.CreateObject(name, &b.level).AddComponent<T>();
}

// --- The level's UI: upgrade cards at the bottom, income under the money bar. ---

SceneObject& UiNode(Scene& scene, SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 size,
                    Vec2 at = {}) {
    return MakeUiElement(scene, parent, name, anchor, size, at);
}

TextLabel& UiLabel(Scene& scene, SceneObject& parent, const char* name, Vec2 anchor, Vec2 size, Vec2 at,
                   float fontSize, Color color) {
    return UiText(MakeUiElement(scene, parent, name, anchor, size, at), "", fontSize, color);
}

// The cards at the bottom, in canvas units: two side by side over the screen's width.
constexpr Vec2 kCardSize{500, 250};
constexpr float kCardX = 262;
constexpr float kCardsY = 165; // from the bottom of the safe area
// No card text is drawn smaller than this (canvas units: 12 CSS px on a 320-pixel-wide phone).
constexpr float kLeastUiFont = 42;

TextLabel& CardLabel(Scene& scene, SceneObject& card, const char* name, Vec2 anchor, Vec2 size, Vec2 at,
                     float fontSize, Color color, TextAlign align = TextAlign::Center) {
    TextLabel& label = UiLabel(scene, card, name, anchor, size, at, fontSize, color);
    label.settings.minFontSize = kLeastUiFont;
    label.settings.align = align;
    return label;
}

// A card: a rounded button with its name and rank on top, what the next purchase gives, and its price.
template<class Card>
Card& BuildCard(Scene& scene, SceneObject& panel, const char* name, Vec2 at, const CardLook& look,
                const LevelUiLook& ui) {
    SceneObject& o = UiNode(scene, panel, name, {0.5f, 0.5f}, kCardSize, at);
    auto& card = o.AddComponent<Card>();
    auto& image = o.AddComponent<UiImage>();
    image.color = look.color;
    image.cornerRadius = 46;
    image.outlineWidth = 8;
    image.outlineColor = ui.cardOutline;
    card.cardName = look.name;
    card.cardSprite = look.color;
    card.cardGreySprite = ui.cardGrey;
    card.buttonImage = &image;
    o.AddComponent<UiButton>().onClick.Add(Callback::Of<&UpgradeCard::OnPressed>(card));
    card.nameText =
        &CardLabel(scene, o, "name", {0.5f, 1.0f}, {300, 66}, {-76, -48}, 50, ui.cardText, TextAlign::Left);
    card.levelText = &CardLabel(scene, o, "level", {0.5f, 1.0f}, {140, 66}, {156, -48}, 44, ui.cardRankText,
                                TextAlign::Right);
    card.offerText = &CardLabel(scene, o, "offer", {0.5f, 1.0f}, {452, 56}, {0, -110}, 44, ui.cardRankText);
    card.costText = &CardLabel(scene, o, "cost", {0.5f, 0.0f}, {452, 84}, {0, 58}, 66, ui.cardText);
    return card;
}

// Cards redraw when the money changes (they grey out when it is short).
template<class Card>
void RedrawOn(Card& card, Tavel::Cref::CrefBase* cref) {
    if (!cref) return;
    auto& listener = card.Owner().template AddComponent<Tavel::Cref::Helper::CrefListener>();
    listener.cref = cref;
    listener.OnValueChangeUEvent.Add(Callback::Of<&UpgradeCard::BuildUI>(card));
}

void BuildLevelUi(const LevelBuild& b) {
    Scene& scene = b.scene;
    const LevelDescription& d = b.d;
    const LevelUiLook& look = b.style->look.ui;
    NumberTable& table = *b.manager.numberTable;
    SceneObject& root = scene.CreateObject("LevelUI", &b.level);
    root.AddComponent<UiCanvas>().sortingOrder = 1;
    root.AddComponent<UiRect>().Stretch();

    SceneObject& panel = UiNode(scene, root, "Cards", {0.5f, 0.0f}, {1080, kCardSize.y}, {0, kCardsY});
    auto& manager = panel.AddComponent<UpgradeManager>();
    manager._canvasGroup = &panel.AddComponent<UiGroup>();

    auto& speed = BuildCard<UpgradeCardSpeed>(scene, panel, "SpeedCard", {-kCardX, 0}, look.speedCard, look);
    speed.cardIndex = kSpeedCardIndex;
    speed.cardCrefInt = d.crefs.speedUpgrade;
    speed.data = d.speedCard;
    speed.playerMoney = d.crefs.moneyReal;
    speed.speedList = d.speedList;
    RedrawOn(speed, d.crefs.moneyReal);

    auto& add = BuildCard<UpgradeCardAdd>(scene, panel, "AddCard", {kCardX, 0}, look.addCard, look);
    add.cardIndex = kAddCardIndex;
    add.cardCrefInt = d.crefs.addCardRank;
    add.data = d.addCard;
    add.playerMoney = d.crefs.moneyReal;
    add.spawnNumber = d.crefs.spawnNumber;
    add.canAdd = d.crefs.canAdd;
    add.tray = &table;
    RedrawOn(add, d.crefs.moneyReal);
    RedrawOn(add, d.crefs.canAdd);
    manager.spawnedCards = {&speed, &add};

    // The add card's signal reaches the tray through a listener (an event never fires at start).
    auto& spawn = table.Owner().AddComponent<Tavel::Cref::Helper::CrefListener>();
    spawn.cref = d.crefs.spawnNumber;
    spawn.runOnValueChangeOnStart = false;
    spawn.OnValueChangeUEvent.Add(Callback::Of<&NumberTable::SpawnNewNumber>(table));

    SceneObject& incomeBox = UiNode(scene, root, "Income", {0.5f, 1.0f}, {560, 76}, {0, -208});
    auto& income = incomeBox.AddComponent<IncomeTextUpdater>();
    SceneObject& icon = UiNode(scene, incomeBox, "Icon", {0.0f, 0.5f}, {56, 56}, {50, 0});
    auto& iconImage = icon.AddComponent<UiImage>();
    iconImage.color = look.incomeIcon;
    iconImage.cornerRadius = 28;
    iconImage.raycastTarget = false;
    income.incomeImage = &iconImage;
    income.moneyText =
        &UiLabel(scene, incomeBox, "Text", {0.5f, 0.5f}, {440, 70}, {30, 0}, 50, look.incomeText);
    income.moneyText->settings.minFontSize = kLeastUiFont;
    income.money = d.crefs.moneyReal;
    income.speed = d.crefs.speed;
    income.lastingMultiplier = d.crefs.lastingMultiplier;
    // Only the presses the board takes double the figure (built before the UI, with the player).
    if (auto* input = b.level.GetComponentInChildren<InputHandler>(true))
        input->onPress.Add(Callback::Of<&IncomeTextUpdater::OnBoardPress>(income));
}

// A rising text with its own label, made without a parent.
Template MakeFloatingTextTemplate(Color color, float size) {
    return [color, size](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& o = scene.CreateObject("FloatingText", parent);
        auto& text = o.AddComponent<UI_FloatingText>();
        text.text = &AddLabel(scene, o, "label", "", size, {}, color);
        return o;
    };
}

// The sparks of a merge; the object removes itself once they have faded.
Template MakeMergeBurstTemplate() {
    return [](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& o = scene.CreateObject("MergeBurst", parent);
        auto& burst = o.AddComponent<ParticleBurst>(48);
        burst.settings.count = 24;
        scene.DestroyAfter(o, 1.5f);
        return o;
    };
}

Template MakeNumberTemplate(int level, std::shared_ptr<const Style> shared) {
    return [level, shared = std::move(shared)](Scene& scene, SceneObject* parent) -> SceneObject& {
        const Style& style = *shared;
        const LevelColors& colors = style.look.colors;
        SceneObject& o = scene.CreateObject("Number " + std::to_string(level), parent);
        auto& number = o.AddComponent<Number>();
        number.level = level;
        auto& handle = o.AddComponent<Draggable>();
        auto& collider = o.AddComponent<BoxCollider>();
        collider.size = style.look.colliders.piece;
        collider.layer = static_cast<int>(LevelLayer::Number);
        handle.root = &o;
        handle.collider = &collider;
        handle.number = &number;
        number.draggable = &handle;

        SceneObject& mesh = Child(scene, o, "meshRoot");
        number.meshRoot = &mesh;
        SceneObject& body = Child(scene, mesh, "body");
        number.meshRenderers.emplace_back(&AddRenderer(body, style.tile, colors.piece));
        TextLabel& digit = AddLabel(scene, mesh, "digit", std::to_string(level), style.look.texts.digit,
                                    {0, 0.29f, 0}, colors.digit);
        digit.settings.box = {0.9f, 0.9f};
        number.digitLabel = &digit;
        // The group dot sits in the gap to the next piece, at the front of the tops, where a
        // thousands mark goes in a written number.
        const Vec3 tile = style.look.shapes.piece.size;
        const float dotRadius = style.look.shapes.dotRadius;
        SceneObject& dot =
            Child(scene, o, "dot",
                  {style.layout.slotSpacing * 0.5f, tile.y * 0.5f - dotRadius, -tile.z * 0.5f + dotRadius});
        AddRenderer(dot, style.dot, colors.dot);
        dot.SetActive(false);
        number.dotRoot = &dot;
        SceneObject& light = Child(scene, mesh, "light", {0, -0.05f, 0});
        AddRenderer(light, style.marker, colors.light, false);
        light.SetActive(false);
        number.lightRoot = &light;
        number.offsetForDot = &Child(scene, o, "offsetForDot");
        return o;
    };
}

// --- The level itself, builder by builder in the order its components are created. ---

// The managers the level manager knows, each on an object of its own.
void AddManagers(const LevelBuild& b) {
    OrbiskLevelManager& m = b.manager;
    m.playerController = &AddManager<PlayerController>(b, "PlayerController");
    m.unlockManager = &AddManager<UnlockManager>(b, "UnlockManager");
    m.numberMoneyGainHandler = &AddManager<NumberMoneyGainHandler>(b, "NumberMoneyGainHandler");
    m.numberManager = &AddManager<NumberManager>(b, "NumberManager");
    m.placementPointManager = &AddManager<PlacementPointManager>(b, "PlacementPointManager");
    m.lineManager = &AddManager<LineManager>(b, "LineManager");
    // Rising texts keep off the pieces as the game camera sees them.
    m.lineManager->camera = GameManager::Cam.Get();
    m.lineManager->pieceHalfHeight = b.style->look.shapes.piece.size.y * 0.5f;
    m.lineManager->pieceHalfDepth = b.style->look.shapes.piece.size.z * 0.5f;
    m.lineManager->topLaneSpacing = b.d.layout.lineSpacing;
    m.numberTable = &AddManager<NumberTable>(b, "NumberTable");
    m.mergeHandler = &AddManager<MergeHandler>(b, "MergeHandler");
    m.conveyorManager = &AddManager<ConveyorManager>(b, "ConveyorManager");
    m.clickSpeedHandler = &AddManager<ClickSpeedHandler>(b, "ClickSpeedHandler");
}

// The player: money, rays, input, dragging with its hover test under the drag point.
// Returns the payout text's template, which the lines share with the drag.
Template AddPlayerAndInput(const LevelBuild& b) {
    const LevelCrefs& crefs = b.d.crefs;
    auto& player = *b.manager.playerController;
    auto& money = AddManager<MoneyComponent>(b, "MoneyComponent");
    money.money = crefs.money;
    money.moneyReal = crefs.moneyReal;
    money.earnings = crefs.levelEarnings;
    auto& rays = AddManager<RaycastController>(b, "RaycastController");
    rays.layerMask = Bit(LevelLayer::Number) | Bit(LevelLayer::Unlock);
    rays.lockMask = Bit(LevelLayer::Unlock);
    rays.slotMask = Bit(LevelLayer::Slot);
    auto& drag = AddManager<DragHandler>(b, "DragHandler");
    SceneObject& dragPoint = Child(b.scene, b.level, "DragPoint");
    auto& checker = Child(b.scene, dragPoint, "PlacementChecker").AddComponent<PlacementChecker>();
    checker.layerMask = Bit(LevelLayer::Slot);
    drag.dragPoint = &dragPoint;
    drag.checker = &checker;
    Template floatingText =
        MakeFloatingTextTemplate(b.style->look.colors.floatingText, b.style->look.texts.rising);
    drag.floatingText = floatingText;
    // With the texts in lanes between the lines, the refusal text takes the lane of the line it was dropped
    // on.
    drag.refusalTextInLane = b.d.layout.textLane > 0;
    // The input layer sees the game camera only through what it is handed here.
    Camera* camera = GameManager::Cam.Get();
    // The board's own background, from its look.
    if (camera) camera->backgroundColor = b.d.look.colors.background;
    rays.camera = camera;
    checker.camera = camera;
    drag._camera = camera;
    auto& speed = AddManager<TapTapSpeedHandler>(b, "TapTapSpeedHandler");
    speed.currentSpeed = crefs.currentSpeed;
    speed.defaultSpeed = crefs.speed;
    if (UI_Major* ui = UI_Major::instance.Get()) speed.tapHint = ui->GetTapToSpeedUp();
    auto& input = AddManager<InputHandler>(b, "InputHandler");
    input.raycastController = &rays;
    input.dragHandler = &drag;
    input.camera = camera;
    // A press hides the tap hint before the lines bounce.
    input.onPress.Add(Callback::Of<&TapTapSpeedHandler::CallRevealUI>(speed));
    input.layerMask = Bit(LevelLayer::Slot);
    player.raycastController = &rays;
    player.moneyComponent = &money;
    player.dragHandler = &drag;
    player.speedHandler = &speed;
    b.manager.mergeHandler->mergeParticle = MakeMergeBurstTemplate();
    return floatingText;
}

// Taps run at the pulse's speed: the tap handler copies the upgraded speed into
// the speed both share, and a new speed rank updates the pulse, then the taps.
void WirePulseAndTapSpeed(const LevelBuild& b) {
    const LevelCrefs& crefs = b.d.crefs;
    auto& tap = *b.manager.clickSpeedHandler;
    tap.defaultSpeed = crefs.speed;
    tap.currentSpeed = crefs.currentSpeed;
    auto& pulse = *b.manager.numberMoneyGainHandler;
    pulse.speed = crefs.speed;
    pulse.currentSpeed = crefs.currentSpeed;
    pulse.speedUpgrade = crefs.speedUpgrade;
    pulse.speedList = b.d.speedList;
    auto& rankListener = pulse.Owner().AddComponent<Tavel::Cref::Helper::CrefListener>();
    rankListener.cref = crefs.speedUpgrade;
    rankListener.OnValueChangeUEvent.Add(Callback::Of<&NumberMoneyGainHandler::UpdateSpeed>(pulse));
    rankListener.OnValueChangeUEvent.Add(Callback::Of<&ClickSpeedHandler::UpdateSpeed>(tap));
}

// The pieces the level can make, and what the tray hands out.
void SetUpNumbersAndTray(const LevelBuild& b) {
    auto& numbers = *b.manager.numberManager;
    numbers.numberColors = b.d.numberColors;
    for (int k = 0; k < b.d.levels; ++k) numbers.numbersToSpawn.push_back(MakeNumberTemplate(k, b.style));
    // At most one piece per slot, board and tray, and the merges in flight: the pool holds that many.
    std::size_t slots = b.d.tray.size();
    for (const LineDescription& line : b.d.lines) slots += line.slots.size();
    numbers.piecesToKeep = slots + kPiecesInFlight;
    auto& table = *b.manager.numberTable;
    table.NumberTableSpawnList = b.d.spawnLists;
    table.canAdd = b.d.crefs.canAdd;
    table.tutorial = b.d.crefs.tutorial;
    table.currentLevel = b.d.crefs.currentLevel;
}

// Lines from the top of the screen down, then the tray below them.
void BuildBoard(const LevelBuild& b, const Template& floatingText) {
    const LevelDescription& d = b.d;
    OrbiskLevelManager& m = b.manager;
    auto& slots = *m.placementPointManager;
    auto& lines = *m.lineManager;
    auto& pulse = *m.numberMoneyGainHandler;
    SceneObject& board = Child(b.scene, b.level, "Board");
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const float z = d.layout.boardTopZ - static_cast<float>(i) * d.layout.lineSpacing;
        Line& line = BuildLine(b.scene, board, d.lines[i], d, z, *b.style, floatingText,
                               slots.allPlacementPoints, m.unlockManager->UnlockSystems);
        lines.lines.emplace_back(&line);
    }
    BuildTray(b.scene, board, d, *b.style, *m.numberTable, slots.allPlacementPoints);
    slots.placementPointsNormal = slots.allPlacementPoints;
    pulse.lines = lines.lines;
    pulse.placementPoints = slots.allPlacementPoints;
    // The board reaches the pulse and the tap speed only through these faces.
    lines.pulseControl = &pulse;
    lines.tapTiming = m.clickSpeedHandler;
}

// On levels that ask for it the board is fitted to the screen between the income
// label and the tap hint over the cards, its lines spread to fill the height.
void FrameBoard(const LevelBuild& b) {
    const BoardLayout& layout = b.d.layout;
    if (!layout.fitToScreen) return;
    const Transform& level = b.level.GetTransform();
    const auto childOf = [](const Transform* parent, const char* name) -> SceneObject* {
        const Transform* t = parent ? parent->Find(name) : nullptr;
        return t ? &t->Object() : nullptr;
    };
    auto& framing = AddManager<BoardFraming>(b, "BoardFraming");
    framing.camera = GameManager::Cam.Get();
    for (const Ref<Line>& line : b.manager.lineManager->lines) framing.lines.emplace_back(&line->Owner());
    framing.tray = childOf(level.Find("Board"), "Tray");
    framing.above.emplace_back(childOf(level.Find("LevelUI"), "Income"));
    // The settings gear has its place in the top bar, beside the money: the board keeps below it.
    if (const SettingsPanel* settings = b.scene.FindComponent<SettingsPanel>())
        framing.above.emplace_back(settings->gear.Object());
    framing.below.emplace_back(childOf(level.Find("LevelUI"), "Cards"));
    if (UI_Major* major = UI_Major::instance.Get())
        if (UI_TapToSpeedUp* hint = major->GetTapToSpeedUp()) framing.below.emplace_back(&hint->Owner());
    const LevelShapes& shapes = b.style->look.shapes;
    const float half = 0.5f * static_cast<float>(b.d.LongestLine() - 1) * layout.slotSpacing;
    // The dollar marks stand one slot left of the first slot, the multiplier points past the last.
    const std::size_t lines = b.d.lines.size();
    framing.left = -half - layout.slotSpacing - shapes.coin.radius - kFramingSideRoom;
    framing.right = half + layout.multiplierSpacing + shapes.coin.radius + kFramingSideRoom;
    framing.topZ = layout.boardTopZ;
    framing.minLineSpacing = layout.lineSpacing;
    framing.maxLineSpacing = layout.maxLineSpacing;
    framing.trayGap =
        layout.boardTopZ - static_cast<float>(lines > 0 ? lines - 1 : 0) * layout.lineSpacing - layout.trayZ;
    // Behind the top line: its payout text lane, up to where a text ends its rise.
    framing.back = layout.textLane + kFramingTextRoom;
    framing.front = shapes.piece.size.z * 0.5f + kFramingSideRoom;
    // The production line below the tray moves with it and must show too.
    if (b.d.conveyors.present) {
        if (SceneObject* line = childOf(&level, "Conveyors")) framing.withTray.emplace_back(line);
        const ConveyorBand band = ConveyorBandOf(b.d.conveyors);
        framing.front = std::max(framing.front, layout.trayZ - band.minZ + kFramingSideRoom);
        framing.left = std::min(framing.left, band.minX - kFramingSideRoom);
        framing.right = std::max(framing.right, band.maxX + kFramingSideRoom);
    }
    framing.height = std::max(layout.textRiseTo, shapes.piece.size.y) + kFramingTextRoom;
}

// The production line beside the board: every payout of every line is reported to its spawner,
// and every press speeds its belts up once the lines have bounced.
void AddConveyors(const LevelBuild& b) {
    if (!b.d.conveyors.present) return;
    ConveyorManager& manager = *b.manager.conveyorManager;
    ConveyorObjectSpawer& spawner =
        BuildConveyors(b.scene, b.level, b.d.conveyors, b.conveyorMeshes, manager, b.d.crefs.unlockLevel);
    for (const Ref<Line>& line : b.manager.lineManager->lines) line->conveyorObjectSpawer = &spawner;
    if (auto* input = b.level.GetComponentInChildren<InputHandler>(true))
        input->onPressAfterLines.Add(Callback::Of<&ConveyorManager::SpeedUpConveyors>(manager));
}

// Every slot, board and tray, is saved, in registry order.
void AddSaver(const LevelBuild& b) {
    auto& slots = *b.manager.placementPointManager;
    auto& saver = AddManager<PlacementPointSaveHandler>(b, "PlacementPointSaveHandler");
    saver.placementPointManager = &slots;
    saver.placementPoints = slots.allPlacementPoints;
    slots.saveHandler = &saver;
}

} // namespace

Template MakeNumberTemplate(int level) {
    return MakeNumberTemplate(level, std::make_shared<const Style>(LevelLook{}, BoardLayout{}));
}

Template MakeLevelTemplate(LevelDescription description) {
    if (description.kit) return MakeKitLevelTemplate(std::move(description));
    // The level's look and meshes are made once with its template and shared by every instance.
    auto style = std::make_shared<const Style>(description.look, description.layout);
    auto conveyorMeshes = ConveyorMeshes::Make();
    return [d = std::move(description), style, conveyorMeshes](Scene& scene,
                                                               SceneObject* parent) -> SceneObject& {
        SceneObject& level = scene.CreateObject(d.name, parent);
        const LevelBuild b{scene, level, d, style, level.AddComponent<OrbiskLevelManager>(), conveyorMeshes};
        AddManagers(b);
        const Template floatingText = AddPlayerAndInput(b);
        WirePulseAndTapSpeed(b);
        SetUpNumbersAndTray(b);
        BuildBoard(b, floatingText);
        BuildLevelUi(b);
        AddConveyors(b);
        AddSaver(b);
        FrameBoard(b);
        WireCoinBurst(scene, level);
        return level;
    };
}

} // namespace orbisk
