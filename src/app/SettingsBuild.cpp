#include "app/SettingsBuild.h"

#include "app/AwayPanel.h"
#include "app/UiBuild.h"
#include "core/SettingSwitch.h"
#include "core/SettingsPanel.h"
#include "core/StatsCard.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"

#include <string>

namespace orbisk {

namespace {

// Above the board, its cards, the guide, the coins and every panel: an open sheet takes every press
// there. The panel that greets a returning player sits higher still and is gone before the sheet can open.
constexpr int kSettingsCanvasOrder = kAwayPanelSortingOrder - 1;
// The gear is drawn over the level's own controls (the level's UI sorts at 1, the kit's at 2) and
// under everything that comes over them: the guide (4), the level-complete panel and the coins (5),
// the leaderboard (6) and the panel of a returning player (10). Their shades dim the gear and take
// the presses meant for it while they are up.
constexpr int kGearCanvasOrder = 3;

// The gear: in the top bar at the right of the money, level with the money bar and as tall. The
// board is framed below the bar, so the gear never covers the board, the production line or a card.
constexpr float kGearSize = kTopBarHeight;
constexpr float kGearFromEdge = 36;
constexpr Vec2 kGearAt{-kGearFromEdge - kGearSize / 2, -kTopBarMiddle};
constexpr float kGearSpan = 96, kToothWidth = 26, kCornerTeeth = 70, kGearBody = 70, kGearHole = 28;
constexpr Color kButtonBack{0.05f, 0.07f, 0.13f, 0.85f};
constexpr Color kIcon{0.86f, 0.89f, 0.96f, 1};

// The sheet rises from the bottom of the screen, where a thumb reaches every control: the statistics,
// which are only read, take the top of the card and every control lies below them. Rows are placed
// down from the card's top edge.
constexpr Vec2 kCardSize{1000, 1500};
constexpr float kCardBottom = 50;
constexpr float kMargin = 60;
constexpr float kRowHeight = 110;
constexpr float kTitleRow = -85;
// The switches sit more than a fingertip square (44 points) apart, so each corner of one's square
// is nearer its own centre than any other control's.
constexpr float kFirstRow = -700, kSecondRow = -845;
constexpr float kSaveRow = -990, kMessageRow = -1075, kHelpRow = -1190, kCloseRow = -1340;
constexpr Vec2 kWideButton{880, 130};
constexpr Vec2 kHalfButton{425, 130};
constexpr float kHalfButtonX = 227.5f;
constexpr Vec2 kMessageSize{880, 80};
constexpr float kMessageText = 38;
// The statistics: a darker box of five rows, each a name at the left and its value at the right.
constexpr Vec2 kStatsSize{880, 470};
constexpr float kStatsTop = -160;
constexpr float kStatsTitleRow = -50, kStatsFirstRow = -125, kStatsRowStep = 68;
constexpr float kStatsInset = 40;
constexpr Vec2 kStatsRowSize{390, 64};
constexpr float kStatsTitleText = 50, kStatsText = 42;
// The question an import asks: its title, what the new game holds, and the two answers.
constexpr Vec2 kQuestionSize{880, 560};
constexpr float kQuestionTop = -200;
constexpr float kQuestionText = 48;
constexpr Vec2 kSwitchSize{200, 110};
constexpr float kKnobSize = 90;
constexpr Color kDim{0, 0, 0, 0.55f};
constexpr Color kCard{0.11f, 0.13f, 0.22f, 1};
constexpr Color kCardRim{1, 1, 1, 0.12f};
constexpr Color kText{1, 1, 1, 1};
constexpr Color kHelpText{1, 1, 1, 0.9f};
constexpr Color kHelpButton{0.20f, 0.62f, 0.96f, 1};
constexpr Color kCloseButton{0.30f, 0.34f, 0.44f, 1};
constexpr Color kSaveButton{0.16f, 0.52f, 0.46f, 1};
constexpr Color kReplaceButton{0.84f, 0.30f, 0.26f, 1};
constexpr Color kStatsBack{0.07f, 0.09f, 0.16f, 1};
constexpr Color kStatsName{1, 1, 1, 0.75f};
constexpr Color kStatsValue{1.0f, 0.84f, 0.30f, 1};
constexpr Color kMessageColor{1, 1, 1, 0.85f};

constexpr const char* kHowToPlay =
    "\u2022 Drag a piece from the tray onto a line.\n"
    "\u2022 Each line pays the number its pieces spell; a full line pays \u00d72 or more.\n"
    "\u2022 Drop a piece on an equal one in the tray to merge them.\n"
    "\u2022 Tap anywhere to make the lines pay faster.\n"
    "\u2022 Spend your money on new slots and on the cards.\n"
    "\u2022 Buy every slot and fill every line: the board is complete.\n"
    "\u2022 A complete board gives stars, more for high pieces and money left. Stars last: every later "
    "board pays more.";
// The help's text box: seven points in a smaller type than the rest of the sheet.
constexpr float kHelpTextSize = 38;
constexpr Vec2 kHelpBox{kCardSize.x - 2 * kMargin, 580};
constexpr float kHelpBoxAt = -430;

UiImage& Fill(SceneObject& o, Color color, float radius, bool takesPresses) {
    auto& image = o.AddComponent<UiImage>();
    image.color = color;
    image.cornerRadius = radius;
    image.raycastTarget = takesPresses;
    return image;
}

template<auto Fn, class Target>
void OnPress(SceneObject& o, Target& target) {
    o.AddComponent<UiButton>().onClick.Add(Callback::Of<Fn>(target));
}

SceneObject& Button(Scene& scene, SceneObject& parent, const char* name, Vec2 at, Vec2 size,
                    std::string_view text, Color color) {
    SceneObject& o = MakeUiElement(scene, parent, name, {0.5f, 1}, size, at);
    Fill(o, color, size.y / 2, true);
    UiText(MakeUiElement(scene, o, "Text", {0.5f, 0.5f}, size - Vec2{60, 30}), text, 56, kText);
    return o;
}

SceneObject& WideButton(Scene& scene, SceneObject& parent, const char* name, float y, std::string_view text,
                        Color color) {
    return Button(scene, parent, name, {0, y}, kWideButton, text, color);
}

// A gear from four shapes: two crossed bars give the teeth up, down and to the sides, the corners of
// a square the four between, and a ring over them the gear's body and hole. Few shapes, because the
// gear is on the screen all the time.
void BuildGear(Scene& scene, SettingsPanel& panel) {
    SceneObject& root = scene.CreateObject("Settings Gear");
    root.AddComponent<UiCanvas>().sortingOrder = kGearCanvasOrder;
    root.AddComponent<UiRect>().Stretch();
    SceneObject& gear = MakeUiElement(scene, root, "Gear", {1, 1}, {kGearSize, kGearSize}, kGearAt);
    Fill(gear, kButtonBack, kGearSize / 2, true);
    OnPress<&SettingsPanel::Open>(gear, panel);
    panel.gear = &gear;
    Fill(MakeUiElement(scene, gear, "Teeth", {0.5f, 0.5f}, {kGearSpan, kToothWidth}), kIcon, 5, false);
    Fill(MakeUiElement(scene, gear, "Teeth", {0.5f, 0.5f}, {kToothWidth, kGearSpan}), kIcon, 5, false);
    Fill(MakeUiElement(scene, gear, "Teeth", {0.5f, 0.5f}, {kCornerTeeth, kCornerTeeth}), kIcon, 6, false);
    UiImage& ring = Fill(MakeUiElement(scene, gear, "Ring", {0.5f, 0.5f}, {kGearBody, kGearBody}),
                         kButtonBack, kGearBody / 2, false);
    ring.outlineWidth = (kGearBody - kGearHole) / 2;
    ring.outlineColor = kIcon;
}

void BuildSwitchRow(Scene& scene, SceneObject& parent, const char* name, float y,
                    Tavel::Cref::CrefBOOL* flag) {
    const float labelWidth = kCardSize.x - 2 * kMargin - kSwitchSize.x;
    SceneObject& label = MakeUiElement(scene, parent, std::string(name) + " Label", {0, 1},
                                       {labelWidth, kRowHeight}, {kMargin + labelWidth / 2, y});
    UiText(label, name, 60, kText).settings.align = TextAlign::Left;
    SceneObject& o = MakeUiElement(scene, parent, std::string(name) + " Switch", {1, 1}, kSwitchSize,
                                   {-kMargin - kSwitchSize.x / 2, y});
    auto& toggle = o.AddComponent<SettingSwitch>();
    toggle.setting = flag;
    toggle.track = &Fill(o, toggle.onColor, kSwitchSize.y / 2, true);
    SceneObject& knob = MakeUiElement(scene, o, "Knob", {0.5f, 0.5f}, {kKnobSize, kKnobSize});
    Fill(knob, kText, kKnobSize / 2, false);
    toggle.knob = &knob;
    OnPress<&SettingSwitch::Toggle>(o, toggle);
}

void BuildHelp(Scene& scene, SceneObject& card, SettingsPanel& panel) {
    SceneObject& help = MakeUiElement(scene, card, "Help", {0.5f, 0.5f}, kCardSize);
    UiText(MakeUiElement(scene, help, "Title", {0.5f, 1}, {kCardSize.x - 2 * kMargin, 100}, {0, kTitleRow}),
           "How to play", 66, kText);
    SceneObject& body = MakeUiElement(scene, help, "Text", {0.5f, 1}, kHelpBox, {0, kHelpBoxAt});
    TextLabel& text = UiText(body, kHowToPlay, kHelpTextSize, kHelpText);
    text.settings.wordWrap = true;
    text.settings.align = TextAlign::Left;
    text.settings.lineSpacing = 1.25f;
    text.fontStyle = FontStyle::Regular;
    OnPress<&SettingsPanel::CloseHelp>(
        WideButton(scene, help, "Back Button", kCloseRow, "Got it", kHelpButton), panel);
    panel.help = &help;
}

// One row of the statistics: the name at the left, the value (filled in by the card) at the right.
Ref<TextLabel> StatsRow(Scene& scene, SceneObject& box, const char* name, int row) {
    const float y = kStatsFirstRow - kStatsRowStep * static_cast<float>(row);
    TextLabel& label = UiText(MakeUiElement(scene, box, std::string(name) + " Name", {0, 1}, kStatsRowSize,
                                            {kStatsInset + kStatsRowSize.x / 2, y}),
                              name, kStatsText, kStatsName);
    label.settings.align = TextAlign::Left;
    label.fontStyle = FontStyle::Regular;
    TextLabel& value = UiText(MakeUiElement(scene, box, std::string(name) + " Value", {1, 1}, kStatsRowSize,
                                            {-kStatsInset - kStatsRowSize.x / 2, y}),
                              "", kStatsText, kStatsValue);
    value.settings.align = TextAlign::Right;
    return &value;
}

void BuildStats(Scene& scene, SceneObject& content, const SettingsParts& parts) {
    SceneObject& box =
        MakeUiElement(scene, content, "Statistics", {0.5f, 1}, kStatsSize, {0, kStatsTop - kStatsSize.y / 2});
    Fill(box, kStatsBack, 40, false);
    auto& stats = box.AddComponent<StatsCard>();
    stats.lasting = parts.lasting;
    stats.levelEarnings = parts.levelEarnings;
    UiText(MakeUiElement(scene, box, "Title", {0.5f, 1}, {kStatsSize.x - 2 * kStatsInset, 70},
                         {0, kStatsTitleRow}),
           "Statistics", kStatsTitleText, kText);
    stats.played = StatsRow(scene, box, "Time played", 0);
    stats.earned = StatsRow(scene, box, "Total earned", 1);
    stats.levels = StatsRow(scene, box, "Levels completed", 2);
    stats.merges = StatsRow(scene, box, "Merges", 3);
    stats.bestLine = StatsRow(scene, box, "Best line", 4);
}

// The question an import asks before it replaces the game: shown instead of the sheet's content.
void BuildConfirm(Scene& scene, SceneObject& card, SettingsPanel& panel) {
    SceneObject& confirm = MakeUiElement(scene, card, "Confirm Import", {0.5f, 0.5f}, kCardSize);
    UiText(
        MakeUiElement(scene, confirm, "Title", {0.5f, 1}, {kCardSize.x - 2 * kMargin, 100}, {0, kTitleRow}),
        "Replace this game?", 66, kText);
    SceneObject& body = MakeUiElement(scene, confirm, "Question", {0.5f, 1}, kQuestionSize,
                                      {0, kQuestionTop - kQuestionSize.y / 2});
    TextLabel& text = UiText(body, "", kQuestionText, kHelpText);
    text.settings.wordWrap = true;
    text.settings.lineSpacing = 1.25f;
    text.fontStyle = FontStyle::Regular;
    panel.question = &text;
    OnPress<&SettingsPanel::ReplaceGame>(
        WideButton(scene, confirm, "Replace Button", kHelpRow, "Replace", kReplaceButton), panel);
    OnPress<&SettingsPanel::KeepGame>(
        WideButton(scene, confirm, "Keep Button", kCloseRow, "Keep this game", kCloseButton), panel);
    panel.confirm = &confirm;
}

// The backdrop, the card and what is on it; the panel learns its parts.
SceneObject& BuildSheet(Scene& scene, SceneObject& root, SettingsPanel& panel, const SettingsParts& parts) {
    SceneObject& sheet = scene.CreateObject("Sheet", &root);
    sheet.AddComponent<UiRect>().Stretch();
    SceneObject& backdrop = scene.CreateObject("Backdrop", &sheet);
    backdrop.AddComponent<UiRect>().Stretch();
    Fill(backdrop, kDim, 0, true);
    OnPress<&SettingsPanel::CloseFromBackdrop>(backdrop, panel);

    SceneObject& card =
        MakeUiElement(scene, sheet, "Card", {0.5f, 0}, kCardSize, {0, kCardBottom + kCardSize.y / 2});
    auto& cardImage = Fill(card, kCard, 56, true);
    cardImage.outlineWidth = 6;
    cardImage.outlineColor = kCardRim;
    panel.card = &card;

    SceneObject& content = MakeUiElement(scene, card, "Content", {0.5f, 0.5f}, kCardSize);
    panel.content = &content;
    UiText(
        MakeUiElement(scene, content, "Title", {0.5f, 1}, {kCardSize.x - 2 * kMargin, 100}, {0, kTitleRow}),
        "Settings", 66, kText);
    BuildSwitchRow(scene, content, "Sound", kFirstRow, parts.sound);
    BuildSwitchRow(scene, content, "Vibration", kSecondRow, parts.vibration);
    BuildStats(scene, content, parts);
    OnPress<&SettingsPanel::ExportSave>(Button(scene, content, "Export Button", {-kHalfButtonX, kSaveRow},
                                               kHalfButton, "Export save", kSaveButton),
                                        panel);
    OnPress<&SettingsPanel::ImportSave>(Button(scene, content, "Import Button", {kHalfButtonX, kSaveRow},
                                               kHalfButton, "Import save", kSaveButton),
                                        panel);
    TextLabel& message =
        UiText(MakeUiElement(scene, content, "Message", {0.5f, 1}, kMessageSize, {0, kMessageRow}), "",
               kMessageText, kMessageColor);
    message.fontStyle = FontStyle::Regular;
    panel.message = &message;
    OnPress<&SettingsPanel::ShowHelp>(
        WideButton(scene, content, "Help Button", kHelpRow, "How to play", kHelpButton), panel);
    OnPress<&SettingsPanel::Close>(
        WideButton(scene, content, "Close Button", kCloseRow, "Close", kCloseButton), panel);
    BuildHelp(scene, card, panel);
    BuildConfirm(scene, card, panel);
    return sheet;
}

} // namespace

void BuildSettings(Scene& scene, const SettingsParts& parts) {
    SceneObject& root = scene.CreateObject("Settings");
    auto& canvas = root.AddComponent<UiCanvas>();
    canvas.sortingOrder = kSettingsCanvasOrder;
    canvas.modal = true;
    root.AddComponent<UiRect>().Stretch();
    auto& panel = root.AddComponent<SettingsPanel>();
    panel.canvas = &canvas;
    panel.saves = parts.saves;
    BuildGear(scene, panel);
    panel.sheetTemplate = [parts](Scene& s, SceneObject* parent) -> SceneObject& {
        return BuildSheet(s, *parent, *parent->GetComponent<SettingsPanel>(), parts);
    };
}

} // namespace orbisk
