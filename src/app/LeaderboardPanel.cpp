/*
 * Builds the leaderboard's object tree in code and connects it to its controller.
 * BuildLeaderboardPanel creates the backdrop, card, window, list, overlay and close button from
 * back to front, then adds the fader and the controller, which receive references to those pieces.
 * The list is left without rows: the controller gets a row template from
 * MakeLeaderboardRowTemplate to make them with. One row spacing from the kit description sets the
 * row size, the list's start and the fading range, so these stay in step.
 */
#include "app/LeaderboardPanel.h"

#include "app/UiBuild.h"
#include "cref/Crefs.h"
#include "cref/helper/CrefLoader.h"
#include "leaderboard/LeaderBoardUser.h"
#include "leaderboard/LeaderboardController.h"
#include "leaderboard/LeaderboardRowFader.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace orbisk {

namespace {

using Tavel::UI::Leaderboard::LeaderboardController;
using Tavel::UI::Leaderboard::LeaderBoardUser;

constexpr Color kShade{0.02f, 0.03f, 0.08f, 0.82f};
constexpr Color kCard{0.10f, 0.13f, 0.26f, 0.98f};
constexpr Color kGold{1.0f, 0.84f, 0.30f, 1};
constexpr Color kRow{0.60f, 0.67f, 0.88f, 1};
constexpr Color kRowText{0.06f, 0.08f, 0.20f, 1};
constexpr Color kWindow{0.05f, 0.07f, 0.16f, 1};
constexpr Vec2 kCardSize{980, 1560};
constexpr Vec2 kWindowSize{860, 1080};
// Used for the rows and for the list that holds them; the window is 860 wide, which leaves 30 on
// either side.
constexpr float kRowWidth = 800;
// How much of a spacing a row's card takes (the rest is the gap between rows).
constexpr float kRowFill = 0.88f;

} // namespace

// The returned template captures the spacing by value, so it can be run long after the kit
// description is gone. With a spacing of 100, a row's card is 88 high, leaving a gap of 12, and
// the rank's font size is about 46.
Template MakeLeaderboardRowTemplate(float rowSpacing) {
    return [rowSpacing](Scene& scene, SceneObject* parent) -> SceneObject& {
        SceneObject& row = scene.CreateObject("Row", parent);
        row.AddComponent<UiRect>().AnchorAt({0.5f, 0.5f}, {kRowWidth, rowSpacing * kRowFill});
        row.AddComponent<UiGroup>();
        auto& user = row.AddComponent<LeaderBoardUser>();
        // All visible parts hang under this child instead of the row itself, so they can be moved
        // as one while the row keeps its place.
        SceneObject& placer = scene.CreateObject("Placer", &row);
        placer.AddComponent<UiRect>().Stretch();
        auto& background = placer.AddComponent<UiImage>();
        background.color = kRow;
        background.cornerRadius = rowSpacing * 0.3f;
        background.raycastTarget = false;
        user.Placer = placer;
        user.backGrounds.emplace_back(&background);
        const float height = rowSpacing * kRowFill;
        // The three text boxes share the 800 units without overlapping: the rank takes 15 to 185,
        // the name 200 to 580 and the score 585 to 785. Widening one means moving its neighbours.
        user.ID = &UiText(MakeUiElement(scene, placer, "ID", {0, 0.5f}, {170, height * 0.8f}, {100, 0}), "#0",
                          height * 0.52f, kRowText);
        user.Name =
            &UiText(MakeUiElement(scene, placer, "Name", {0.5f, 0.5f}, {380, height * 0.8f}, {-10, 0}), "",
                    height * 0.46f, kRowText);
        user.Score =
            &UiText(MakeUiElement(scene, placer, "Score", {1, 0.5f}, {200, height * 0.8f}, {-115, 0}), "0",
                    height * 0.52f, kRowText);
        return row;
    };
}

LeaderboardController& BuildLeaderboardPanel(Scene& scene, SceneObject& parent,
                                             const KitLevelDescription& kit, const Callback& onClose) {
    SceneObject& root = scene.CreateObject("Leaderboard", &parent);
    root.AddComponent<UiRect>().Stretch();
    auto& shade = root.AddComponent<UiImage>();
    shade.color = kShade;
    auto& loader = root.AddComponent<Tavel::Cref::Helper::CrefLoader>();
    const KitLevelCrefs& c = kit.crefs;
    // The casts give the list a single element type, which a braced list in a range-for needs. The
    // same five variables are assigned to the controller at the end, so one added there may belong
    // here too.
    for (Tavel::Cref::CrefBase* cref : {static_cast<Tavel::Cref::CrefBase*>(c.nuberOfUser),
                                        static_cast<Tavel::Cref::CrefBase*>(c.maxScoreClampValue),
                                        static_cast<Tavel::Cref::CrefBase*>(c.playerMaxLevelScore),
                                        static_cast<Tavel::Cref::CrefBase*>(c.playerInLevelScore),
                                        static_cast<Tavel::Cref::CrefBase*>(c.playerTotalScore)})
        loader.crefs.emplace_back(cref);

    SceneObject& card = MakeUiElement(scene, root, "Card", {0.5f, 0.5f}, kCardSize, {0, -20});
    auto& cardImage = card.AddComponent<UiImage>();
    cardImage.color = kCard;
    cardImage.cornerRadius = 60;
    cardImage.outlineWidth = 8;
    cardImage.outlineColor = kGold;
    UiText(MakeUiElement(scene, card, "Title", {0.5f, 1}, {860, 120}, {0, -95}), "LEADERBOARD", 88, kGold);
    // The anchors at a quarter and three quarters of the 980-wide card put the column centres 490
    // apart, so the 400-wide boxes leave 90 between them.
    UiText(MakeUiElement(scene, card, "ScoreCaption", {0.25f, 1}, {400, 60}, {0, -190}), "LEVEL SCORE", 44,
           Color::White());
    UiText(MakeUiElement(scene, card, "BestCaption", {0.75f, 1}, {400, 60}, {0, -190}), "BEST", 44,
           Color::White());
    // Both labels start without text; the references are kept because the controller is given them
    // below.
    TextLabel& score =
        UiText(MakeUiElement(scene, card, "ScoreText", {0.25f, 1}, {400, 90}, {0, -260}), "", 76, kGold);
    TextLabel& best =
        UiText(MakeUiElement(scene, card, "MaxScoreText", {0.75f, 1}, {400, 90}, {0, -260}), "", 76, kGold);

    // No clipping component is added here, so the window image is only a background for the list.
    SceneObject& window = MakeUiElement(scene, card, "Window", {0.5f, 0.5f}, kWindowSize, {0, -60});
    auto& windowImage = window.AddComponent<UiImage>();
    windowImage.color = kWindow;
    windowImage.cornerRadius = 40;
    windowImage.raycastTarget = false;
    SceneObject& list =
        MakeUiElement(scene, window, "ScrollPanel", {0.5f, 0.5f}, {kRowWidth, kit.rowSpacing});
    // The list starts with its first row at the top of the window.
    list.GetTransform().SetLocalPosition({0, kWindowSize.y * 0.5f - kit.rowSpacing * 0.6f, 0});

    // The overlay belongs to the card, not the list, so scrolling does not carry it along. It
    // shares the window's offset of -60 to stay centred on it.
    SceneObject& updating = MakeUiElement(scene, card, "UpdatingPanel", {0.5f, 0.5f}, {560, 120}, {0, -60});
    auto& updatingImage = updating.AddComponent<UiImage>();
    updatingImage.color = {0.98f, 0.72f, 0.20f, 0.95f};
    updatingImage.cornerRadius = 60;
    updatingImage.raycastTarget = false;
    UiText(MakeUiElement(scene, updating, "Text", {0.5f, 0.5f}, {520, 100}), "Updating...", 60, kRowText);

    // The button spans 615 to 745 below the card's centre and the window ends at 600, so a taller
    // window or button soon closes the gap of 15.
    SceneObject& close = MakeUiElement(scene, card, "Close", {0.5f, 0}, {520, 130}, {0, 100});
    auto& closeImage = close.AddComponent<UiImage>();
    closeImage.color = {0.16f, 0.72f, 0.38f, 1};
    closeImage.cornerRadius = 65;
    close.AddComponent<UiButton>().onClick.Add(onClose);
    UiText(MakeUiElement(scene, close, "Text", {0.5f, 0.5f}, {480, 110}), "CLOSE", 64, Color::White());

    auto& fader = root.AddComponent<Tavel::UI::Leaderboard::LeaderboardRowFader>();
    fader.scrollPanel = list;
    // A spacing of 100 gives 490 here, so the list's starting height of 480 lies just inside the
    // range, and a fade depth of 80. Changing the list's start means checking this value again.
    fader.halfWindow = kWindowSize.y * 0.5f - kit.rowSpacing * 0.5f;
    fader.fadeDepth = kit.rowSpacing * 0.8f;

    // Added last, since its fields take the labels, list, overlay and loader made above.
    auto& controller = root.AddComponent<LeaderboardController>();
    controller.rowTemplate = MakeLeaderboardRowTemplate(kit.rowSpacing);
    controller.ScrollPanel = list;
    controller.UpdatingPanel = &updating;
    controller.ScoreText = &score;
    controller.MaxScoreText = &best;
    controller.slideAnim = kit.slideAnim;
    controller.ScoreCurve = kit.scoreCurve;
    controller.loader = &loader;
    controller.nuberOfUser = c.nuberOfUser;
    controller.maxScoreClampValue = c.maxScoreClampValue;
    controller.playerMaxLevelScore = c.playerMaxLevelScore;
    controller.playerInLevelScore = c.playerInLevelScore;
    controller.playerTotalScore = c.playerTotalScore;
    // Must equal the spacing given to the row template, or the cards' height would no longer match
    // the distance between rows.
    controller.rowSpacing = kit.rowSpacing;
    return controller;
}

} // namespace orbisk
