#pragma once
// The first-launch guide. On a fresh save the player is shown what to do,
// once: the hand drags the tray's piece onto the first line until the
// player places a piece on a line; then, for a few seconds, it taps over the
// line that now pays; then, the first time the tray is empty and the new
// piece card can be paid for, it taps that card until a piece comes; then it
// is gone for good. While the hand shows something, the "tap to speed up"
// hint waits, so the screen asks for one thing at a time.
//
// Its progress is the shared variable `tutorialStep`, saved at every step,
// so a returning player never sees it again; a restart in the middle of the
// tap hint moves on to the card (the tap belongs to the moment after the
// first placement), and a save from before the guide existed, with pieces
// already on the board, skips it. The guide lives in the game scene and finds each
// level's board, tray and input when the level appears; it never changes
// what the game does, and the tray's start-up piece comes as it always did.
// Once done, it takes itself away with its hand and canvas.

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace Tavel::Cref {
class CrefINT;
}
namespace orbisk {
class Camera;
class UiCanvas;
} // namespace orbisk
class DragHandler;
class LineManager;
class NumberTable;
class PlacementPoint;
class TutorialHand;
class UI_TapToSpeedUp;
class UpgradeCardAdd;

/// Steps the new player through the first moves.
class TutorialGuide : public orbisk::Component {
public:
    /// Where the player is in the guide (the saved value). The card came after the others were
    /// saved as they are, so a player who finished the guide before it keeps "done".
    enum class Step : std::int32_t { Drag = 0, Tap = 1, Done = 2, Card = 3 };

    /// The tap hint waits this long after the placement, so the piece has landed, seconds.
    static constexpr float kTapHintDelay = 0.5f;
    /// And shows at most this long, seconds.
    static constexpr float kTapHintSeconds = 4.0f;

    /// The saved step ("tutorialStep"); without one the guide shows nothing.
    Tavel::Cref::CrefINT* progress = nullptr;
    /// The hand, and the canvas it is drawn on.
    orbisk::Ref<TutorialHand> hand;
    orbisk::Ref<orbisk::UiCanvas> canvas;
    /// The game's tap hint, held back while the hand shows.
    orbisk::Ref<UI_TapToSpeedUp> tapHint;

    /// The step a saved value means (a value outside the steps reads as done).
    static Step StepOf(std::int32_t saved);
    /// The current step.
    Step CurrentStep() const;
    /// The step's name in the state dump: "drag", "tap", "card" or "done".
    static const char* StepName(Step step);

    /// A line slot took a piece.
    void OnPiecePlaced();
    /// The player pressed the screen.
    void OnPress();

    void OnUpdate() override;
    void OnDestroy() override;

private:
    // Finds the current level's parts and listens to them; true when there is a level.
    bool FindLevel();
    void SetStep(Step step);
    void ShowDrag();
    void ShowTap();
    void ShowCard();
    // Where the add-piece card's middle is on the screen, when the card is there.
    bool CardPoint(orbisk::Vec2& screen) const;
    PlacementPoint* FirstTrayPiece() const;
    PlacementPoint* FirstFreeLineSlot() const;
    PlacementPoint* FirstPieceOnALine() const;
    bool AnyPieceOnALine() const { return FirstPieceOnALine() != nullptr; }
    orbisk::Vec2 CanvasPoint(orbisk::Vec2 screen) const;
    orbisk::Vec2 ScreenPoint(orbisk::Vec3 world) const;

    orbisk::Ref<LineManager> lines_;
    orbisk::Ref<NumberTable> tray_;
    orbisk::Ref<DragHandler> drag_;
    orbisk::Ref<orbisk::Camera> camera_;
    orbisk::Ref<UpgradeCardAdd> card_;
    float tapTime_ = 0;
    bool pressedDuringTap_ = false;
    // The card step has shown the card at least once.
    bool cardShown_ = false;
};
