#include "core/TutorialGuide.h"

#include "board/Line.h"
#include "board/LineManager.h"
#include "board/PlacementPoint.h"
#include "core/GameManager.h"
#include "core/TutorialHand.h"
#include "cref/Crefs.h"
#include "economy/MoneyComponent.h"
#include "economy/UI_TapToSpeedUp.h"
#include "input/DragHandler.h"
#include "input/InputHandler.h"
#include "input/PlayerController.h"
#include "numbers/Number.h"
#include "numbers/NumberTable.h"
#include "platform/engine/Engine.h"
#include "platform/format/NumberFormat.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiCanvas.h"
#include "progression/UpgradeCardAdd.h"

#include <string_view>

using orbisk::Vec2;
using orbisk::Vec3;

TutorialGuide::Step TutorialGuide::StepOf(std::int32_t saved) {
    if (saved == static_cast<std::int32_t>(Step::Drag)) return Step::Drag;
    if (saved == static_cast<std::int32_t>(Step::Tap)) return Step::Tap;
    if (saved == static_cast<std::int32_t>(Step::Card)) return Step::Card;
    return Step::Done;
}

TutorialGuide::Step TutorialGuide::CurrentStep() const {
    return progress ? StepOf(progress->Value()) : Step::Done;
}

const char* TutorialGuide::StepName(Step step) {
    switch (step) {
    case Step::Drag:
        return "drag";
    case Step::Tap:
        return "tap";
    case Step::Card:
        return "card";
    case Step::Done:
        return "done";
    }
    return "done";
}

void TutorialGuide::SetStep(Step step) {
    if (!progress) return;
    progress->SetValue(static_cast<std::int32_t>(step));
    progress->SaveValue();
}

void TutorialGuide::OnPiecePlaced() {
    if (CurrentStep() != Step::Drag) return;
    tapTime_ = 0;
    pressedDuringTap_ = false;
    SetStep(Step::Tap);
}

void TutorialGuide::OnPress() {
    if (CurrentStep() == Step::Tap && tapTime_ >= kTapHintDelay) pressedDuringTap_ = true;
}

bool TutorialGuide::FindLevel() {
    LineManager* lines = LineManager::instance.Get();
    if (!lines) return false;
    if (lines_.Get() == lines) return true;
    lines_ = lines;
    tray_ = GetScene().FindComponent<NumberTable>();
    drag_ = DragHandler::instance;
    camera_ = GameManager::Cam;
    card_ = GetScene().FindComponent<UpgradeCardAdd>();
    cardShown_ = false;
    for (const auto& ref : lines->GetLines())
        if (Line* line = ref.Get())
            for (std::size_t i = 0; i < line->SlotCount(); ++i)
                if (PlacementPoint* slot = line->Slot(i))
                    slot->OnOccupy.Add(orbisk::Callback::Of<&TutorialGuide::OnPiecePlaced>(*this));
    if (InputHandler* input = GetScene().FindComponent<InputHandler>())
        input->onPress.Add(orbisk::Callback::Of<&TutorialGuide::OnPress>(*this));
    // What a level shows at its start: the tap hint was for the moment after the first placement
    // (the card is still ahead), and a board that already holds pieces needs no showing how to place
    // one. The step is written either way, so a save that was damaged or set aside is whole again
    // from this start on.
    Step step = CurrentStep();
    if (step == Step::Tap) step = Step::Card;
    if (step == Step::Drag && AnyPieceOnALine()) step = Step::Done;
    SetStep(step);
    return true;
}

void TutorialGuide::OnUpdate() {
    TutorialHand* shown = hand.Get();
    if (!shown) return;
    if (!progress || !FindLevel()) {
        shown->Hide();
    } else {
        switch (CurrentStep()) {
        case Step::Drag:
            ShowDrag();
            break;
        case Step::Tap:
            ShowTap();
            break;
        case Step::Card:
            ShowCard();
            break;
        case Step::Done:
            // Done is for good: the guide, its hand and its canvas go, and cost the frame nothing more.
            shown->Hide();
            return GetScene().Destroy(Owner());
        }
    }
    // The first two steps have the screen to themselves (the tap step's hand comes a moment after the
    // placement, and the tap hint must not fill that moment); the card step only while it points.
    const Step step = CurrentStep();
    const bool pointing = shown->CurrentMotion() != TutorialHand::Motion::Hidden;
    if (UI_TapToSpeedUp* hint = tapHint.Get())
        hint->HoldBack(progress && (step == Step::Drag || step == Step::Tap || pointing));
}

void TutorialGuide::OnDestroy() {
    if (UI_TapToSpeedUp* hint = tapHint.Get()) hint->HoldBack(false);
}

void TutorialGuide::ShowDrag() {
    TutorialHand& shown = *hand;
    const DragHandler* drag = drag_.Get();
    PlacementPoint* from = FirstTrayPiece();
    PlacementPoint* to = FirstFreeLineSlot();
    const orbisk::Camera* cam = camera_.Get();
    // Out of the way while the player carries a piece, and when there is nothing to show.
    if ((drag && drag->CurrentDraggable()) || !from || !to || !cam || !to->GetNumberParent())
        return shown.Hide();
    const Number& piece = *from->GetCurrentNumber();
    const Vec2 pieceFrom = ScreenPoint(piece.GetTransform().Position());
    const Vec2 pieceTo = ScreenPoint(to->GetNumberParent()->Position());
    // A carried piece floats up the board from the finger: the finger ends where it holds the piece over
    // the slot, as the player's own will.
    Vec3 finger = cam->ScreenToWorldPoint(pieceTo, DragHandler::kCarryDepth);
    finger.z -= DragHandler::kCarryLift;
    const Vec2 fingerTo = ScreenPoint(finger);
    char digit[16];
    const std::size_t length = orbisk::FormatInteger(digit, sizeof digit, piece.GetLevel());
    shown.ShowDrag(CanvasPoint(pieceFrom), CanvasPoint(fingerTo), CanvasPoint(pieceFrom),
                   CanvasPoint(pieceTo), std::string_view(digit, length));
}

void TutorialGuide::ShowTap() {
    TutorialHand& shown = *hand;
    tapTime_ += GetEngine().GetClock().DeltaTime();
    if (tapTime_ < kTapHintDelay) return shown.Hide();
    const PlacementPoint* paying = FirstPieceOnALine();
    if (pressedDuringTap_ || tapTime_ > kTapHintDelay + kTapHintSeconds || !paying) {
        cardShown_ = false;
        SetStep(Step::Card);
        return shown.Hide();
    }
    shown.ShowTap(CanvasPoint(ScreenPoint(paying->GetTransform().Position())));
}

void TutorialGuide::ShowCard() {
    TutorialHand& shown = *hand;
    UpgradeCardAdd* card = card_.Get();
    // A level without the card has nothing to show here.
    if (!card) {
        SetStep(Step::Done);
        return shown.Hide();
    }
    // A piece came to the tray after the card was shown: the player found the card.
    if (FirstTrayPiece()) {
        if (cardShown_) SetStep(Step::Done);
        return shown.Hide();
    }
    const DragHandler* drag = drag_.Get();
    const PlayerController* player = PlayerController::instance.Get();
    const MoneyComponent* wallet = player ? player->GetMoneyComp() : nullptr;
    const bool affordable = wallet && !card->isCardMaxed() &&
                            wallet->GetCurrentMoney() >= static_cast<double>(card->GetCurrentCost());
    Vec2 at;
    if (!affordable || (drag && drag->CurrentDraggable()) || !CardPoint(at)) return shown.Hide();
    cardShown_ = true;
    shown.ShowTap(CanvasPoint(at));
}

bool TutorialGuide::CardPoint(Vec2& screen) const {
    UpgradeCardAdd* card = card_.Get();
    if (!card || !card->Owner().ActiveInHierarchy()) return false;
    for (const orbisk::Transform* t = &card->GetTransform(); t; t = t->Parent())
        if (auto* on = t->Object().GetComponent<orbisk::UiCanvas>()) {
            screen = on->CanvasToScreen(on->RectOf(card->Owner()).Center());
            return true;
        }
    return false;
}

PlacementPoint* TutorialGuide::FirstTrayPiece() const {
    const NumberTable* tray = tray_.Get();
    if (!tray) return nullptr;
    for (const auto& ref : tray->spawnPoints)
        if (PlacementPoint* slot = ref.Get(); slot && slot->IsFull()) return slot;
    return nullptr;
}

PlacementPoint* TutorialGuide::FirstFreeLineSlot() const {
    const LineManager* lines = lines_.Get();
    if (!lines) return nullptr;
    for (const auto& ref : lines->GetLines())
        if (const Line* line = ref.Get())
            for (std::size_t i = 0; i < line->SlotCount(); ++i)
                if (PlacementPoint* slot = line->Slot(i); slot && slot->CanTakeNumber() && !slot->IsFull())
                    return slot;
    return nullptr;
}

PlacementPoint* TutorialGuide::FirstPieceOnALine() const {
    const LineManager* lines = lines_.Get();
    if (!lines) return nullptr;
    for (const auto& ref : lines->GetLines())
        if (const Line* line = ref.Get())
            for (std::size_t i = 0; i < line->SlotCount(); ++i)
                if (PlacementPoint* slot = line->Slot(i); slot && slot->IsFull()) return slot;
    return nullptr;
}

Vec2 TutorialGuide::ScreenPoint(Vec3 world) const {
    const orbisk::Camera* cam = camera_.Get();
    if (!cam) return {};
    const Vec3 p = cam->WorldToScreenPoint(world);
    return {p.x, p.y};
}

Vec2 TutorialGuide::CanvasPoint(Vec2 screen) const {
    const orbisk::UiCanvas* on = canvas.Get();
    return on ? on->ScreenToCanvas(screen) : screen;
}
