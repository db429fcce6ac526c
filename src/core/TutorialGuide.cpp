#include "core/TutorialGuide.h"

#include "board/Line.h"
#include "board/LineManager.h"
#include "board/PlacementPoint.h"
#include "core/GameManager.h"
#include "core/TutorialHand.h"
#include "cref/Crefs.h"
#include "input/DragHandler.h"
#include "input/InputHandler.h"
#include "numbers/Number.h"
#include "numbers/NumberTable.h"
#include "platform/engine/Engine.h"
#include "platform/format/NumberFormat.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiCanvas.h"

#include <string_view>

using orbisk::Vec2;
using orbisk::Vec3;

TutorialGuide::Step TutorialGuide::StepOf(std::int32_t saved) {
    if (saved == static_cast<std::int32_t>(Step::Drag)) return Step::Drag;
    if (saved == static_cast<std::int32_t>(Step::Tap)) return Step::Tap;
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
    for (const auto& ref : lines->GetLines())
        if (Line* line = ref.Get())
            for (std::size_t i = 0; i < line->SlotCount(); ++i)
                if (PlacementPoint* slot = line->Slot(i))
                    slot->OnOccupy.Add(orbisk::Callback::Of<&TutorialGuide::OnPiecePlaced>(*this));
    if (InputHandler* input = GetScene().FindComponent<InputHandler>())
        input->onPress.Add(orbisk::Callback::Of<&TutorialGuide::OnPress>(*this));
    // What a level shows at its start: the tap hint was for the moment after the first placement,
    // and a board that already holds pieces needs no showing how to place one. The step is written
    // either way, so a save that was damaged or set aside is whole again from this start on.
    const bool finished = CurrentStep() == Step::Tap || (CurrentStep() == Step::Drag && AnyPieceOnALine());
    SetStep(finished ? Step::Done : CurrentStep());
    return true;
}

void TutorialGuide::OnUpdate() {
    TutorialHand* shown = hand.Get();
    if (!shown) return;
    if (!progress || !FindLevel()) return shown->Hide();
    switch (CurrentStep()) {
    case Step::Drag:
        return ShowDrag();
    case Step::Tap:
        return ShowTap();
    case Step::Done:
        // Done is for good: the guide, its hand and its canvas go, and cost the frame nothing more.
        shown->Hide();
        return GetScene().Destroy(Owner());
    }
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
        SetStep(Step::Done);
        return shown.Hide();
    }
    shown.ShowTap(CanvasPoint(ScreenPoint(paying->GetTransform().Position())));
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
