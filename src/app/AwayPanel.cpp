#include "app/AwayPanel.h"

#include "app/UiBuild.h"
#include "cref/helper/CrefListener.h"
#include "economy/AwayEarnings.h"
#include "economy/UI_AwayPanel.h"
#include "effects/CoinBurst.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"

namespace orbisk {

namespace {

// The panel's look, in canvas units of the 1080-wide portrait canvas (a 390-px phone shows
// 0.36 CSS px per unit, so the smallest text, 40 units, reads at 14 px).
constexpr Color kBackdrop{0.02f, 0.03f, 0.08f, 0.72f};
constexpr Color kCard{0.10f, 0.12f, 0.20f, 1};
constexpr Color kCardOutline{1.0f, 0.78f, 0.18f, 0.9f};
constexpr Color kTitle{1, 1, 1, 1};
constexpr Color kAmount{1.0f, 0.84f, 0.30f, 1};
constexpr Color kDetail{1, 1, 1, 0.88f};
constexpr Color kNote{1, 1, 1, 0.62f};
constexpr Color kButton{0.24f, 0.70f, 0.36f, 1};
constexpr Color kButtonOutline{1, 1, 1, 0.35f};
constexpr Color kButtonText{1, 1, 1, 1};
constexpr Vec2 kCardSize{920, 800};
constexpr float kCardCorner = 64;
constexpr float kCardOutlineWidth = 8;
constexpr Vec2 kButtonSize{560, 150};
// Leaves 40 units free on either side of the 920-unit card when the text is centred.
constexpr float kTextWidth = 840;

// The card: title, amount, how it was worked out, the cap's note, and the button.
void BuildCard(Scene& scene, SceneObject& backdrop, UI_AwayPanel& panel) {
    SceneObject& card = MakeUiElement(scene, backdrop, "Card", {0.5f, 0.5f}, kCardSize);
    auto& cardImage = card.AddComponent<UiImage>();
    cardImage.color = kCard;
    cardImage.cornerRadius = kCardCorner;
    cardImage.outlineWidth = kCardOutlineWidth;
    cardImage.outlineColor = kCardOutline;
    UiText(MakeUiElement(scene, card, "Title", {0.5f, 1}, {kTextWidth, 100}, {0, -100}),
           "While you were away", 66, kTitle);
    // The amount, detail and note start empty, and the panel keeps pointers to them so their words
    // can be set later. The title is fixed, so no pointer to it is kept.
    panel.amountText = &UiText(MakeUiElement(scene, card, "Amount", {0.5f, 1}, {kTextWidth, 170}, {0, -265}),
                               "", 140, kAmount);
    panel.detailText = &UiText(MakeUiElement(scene, card, "Detail", {0.5f, 1}, {kTextWidth, 70}, {0, -410}),
                               "", 44, kDetail);
    panel.noteText =
        &UiText(MakeUiElement(scene, card, "Note", {0.5f, 1}, {kTextWidth, 60}, {0, -480}), "", 40, kNote);

    SceneObject& button = MakeUiElement(scene, card, "Collect", {0.5f, 0}, kButtonSize, {0, 135});
    auto& buttonImage = button.AddComponent<UiImage>();
    buttonImage.color = kButton;
    // Half the height, 75 units here, rounds the short ends into half circles.
    buttonImage.cornerRadius = kButtonSize.y / 2;
    buttonImage.outlineWidth = 6;
    buttonImage.outlineColor = kButtonOutline;
    button.AddComponent<UiButton>().onClick.Add(Callback::Of<&UI_AwayPanel::Collect>(panel));
    UiText(MakeUiElement(scene, button, "Text", {0.5f, 0.5f}, {kButtonSize.x - 60, kButtonSize.y - 30}),
           "Collect", 70, kButtonText);
    panel.button = &button;
}

} // namespace

void BuildAwayEarnings(Scene& scene, const GameData& data) {
    if (!data.away || !data.lastSeen) return;
    SceneObject& root = scene.CreateObject("AwayEarnings");
    auto& canvas = root.AddComponent<UiCanvas>();
    canvas.sortingOrder = kAwayPanelSortingOrder;
    canvas.modal = true;
    root.AddComponent<UiRect>().Stretch();
    auto& earnings = root.AddComponent<AwayEarnings>();
    earnings.rule = *data.away;
    earnings.lastSeen = data.lastSeen;
    earnings.speed = data.awaySpeed;
    earnings.roundsToEarnMoney = data.awayRounds;
    if (data.lasting) earnings.lastingMultiplier = data.lasting->multiplier;
    auto& panel = root.AddComponent<UI_AwayPanel>();
    panel.canvas = &canvas;
    // The money bar and its coins are built before the panel (when the game has them): the payment
    // is shown arriving there.
    panel.moneyLabel = scene.FindComponent<Tavel::Cref::Helper::CrefMoneyTextUpdater>();
    panel.coins = scene.FindComponent<Tavel::Genericsystems::CoinBurst>();
    earnings.panel = &panel;

    // A backdrop over the whole screen: while the panel is open, taps reach only its button.
    SceneObject& backdrop = scene.CreateObject("Backdrop", &root);
    backdrop.AddComponent<UiRect>().Stretch();
    backdrop.AddComponent<UiImage>().color = kBackdrop;
    BuildCard(scene, backdrop, panel);
    panel.root = &backdrop;
    backdrop.SetActive(false);
}

} // namespace orbisk
