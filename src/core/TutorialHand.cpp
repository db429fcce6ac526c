#include "core/TutorialHand.h"

#include "platform/engine/Engine.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"

#include <algorithm>

using orbisk::Vec2;

namespace {

// The drag, in seconds of its loop: appear, press, carry, let go, fade, rest.
constexpr float kAppearEnd = 0.25f;
constexpr float kPressEnd = 0.45f;
constexpr float kCarryEnd = 1.55f;
constexpr float kReleaseEnd = 1.8f;
constexpr float kFadeStart = 2.0f;
constexpr float kFadeEnd = 2.25f;
// The tap: down, up, and the ripple spreading from the press.
constexpr float kTapDown = 0.12f;
constexpr float kTapUp = 0.3f;
constexpr float kRippleSeconds = 0.5f;
// A pressing finger: the hand shrinks toward its fingertip.
constexpr float kPressedScale = 0.88f;
constexpr float kPieceAlpha = 0.85f;
constexpr float kRippleAlpha = 0.5f;

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// Where `t` lies between `a` and `b`, as 0..1.
float Between(float t, float a, float b) { return Clamp01((t - a) / (b - a)); }
float EaseInOut(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

void Place(const orbisk::TransformRef& element, Vec2 at, float scale) {
    orbisk::Transform* t = element.Get();
    if (!t) return;
    t->SetLocalPosition({at.x, at.y, 0});
    t->SetLocalScale({scale, scale, 1});
}

} // namespace

void TutorialHand::ShowDrag(Vec2 from, Vec2 to, Vec2 pieceFrom, Vec2 pieceTo, std::string_view digit) {
    from_ = from;
    to_ = to;
    pieceFrom_ = pieceFrom;
    pieceTo_ = pieceTo;
    if (orbisk::TextLabel* label = ghostDigit.Get()) label->SetText(digit);
    Start(Motion::Drag);
}

void TutorialHand::ShowTap(Vec2 at) {
    from_ = to_ = at;
    Start(Motion::Tap);
}

void TutorialHand::Hide() { Start(Motion::Hidden); }

void TutorialHand::Start(Motion motion) {
    if (motion_ == motion) return;
    motion_ = motion;
    time_ = 0;
    Pose();
}

void TutorialHand::OnUpdate() {
    // Hidden, it was put away when it was hidden; nothing moves until it is shown again.
    if (motion_ == Motion::Hidden) return;
    Pose();
    const float loop = motion_ == Motion::Drag ? kDragLoop : kTapLoop;
    time_ += GetEngine().GetClock().DeltaTime();
    if (time_ >= loop) time_ -= loop;
}

void TutorialHand::Pose() {
    alpha_ = 0;
    pieceAlpha_ = 0;
    rippleAlpha_ = 0;
    handScale_ = 1;
    if (motion_ == Motion::Drag) AnimateDrag(time_);
    if (motion_ == Motion::Tap) AnimateTap(time_);
    Apply();
}

void TutorialHand::AnimateDrag(float t) {
    const float carry = EaseInOut(Between(t, kPressEnd, kCarryEnd));
    tip_ = Lerp(from_, to_, carry);
    alpha_ = Between(t, 0, kAppearEnd) * (1 - Between(t, kFadeStart, kFadeEnd));
    // Down on the piece, held while carrying, up at the slot.
    const float down = Between(t, kAppearEnd, kPressEnd) * (1 - Between(t, kCarryEnd, kReleaseEnd));
    handScale_ = 1 + (kPressedScale - 1) * down;
    // The piece leaves the tray as the finger presses and settles into the slot as it lets go.
    piece_ = Lerp(pieceFrom_, pieceTo_, carry);
    pieceAlpha_ = kPieceAlpha * Between(t, kAppearEnd, kPressEnd) * (1 - Between(t, kCarryEnd, kReleaseEnd));
    const float spread = Between(t, kAppearEnd, kAppearEnd + kRippleSeconds);
    rippleScale_ = 0.4f + spread;
    rippleAlpha_ = t >= kAppearEnd ? kRippleAlpha * (1 - spread) * alpha_ : 0;
}

void TutorialHand::AnimateTap(float t) {
    tip_ = from_;
    alpha_ = 1;
    const float down = t < kTapDown ? t / kTapDown : 1 - Between(t, kTapDown, kTapUp);
    handScale_ = 1 + (kPressedScale - 1) * down;
    const float spread = Between(t, kTapDown, kTapDown + kRippleSeconds);
    rippleScale_ = 0.4f + spread;
    rippleAlpha_ = t >= kTapDown ? kRippleAlpha * (1 - spread) : 0;
}

void TutorialHand::Apply() {
    const bool shown = motion_ != Motion::Hidden;
    Place(hand, tip_, handScale_);
    hand.SetActive(shown && alpha_ > 0);
    if (orbisk::UiGroup* g = handGroup.Get()) g->alpha = alpha_;
    Place(ghost, piece_, 1);
    ghost.SetActive(shown && pieceAlpha_ > 0);
    if (orbisk::UiGroup* g = ghostGroup.Get()) g->alpha = pieceAlpha_;
    Place(ripple, tip_, rippleScale_);
    ripple.SetActive(shown && rippleAlpha_ > 0);
    if (orbisk::UiImage* image = rippleImage.Get()) image->color.a = rippleAlpha_;
}
