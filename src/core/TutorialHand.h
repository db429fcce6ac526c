#pragma once
// The hand of the first-launch guide: a cartoon hand drawn from the UI's
// rounded shapes (no picture file), with a ghost of the carried piece and a
// ripple where the finger presses. It plays one of two motions on a loop:
// the drag (press on the tray piece, carry it up to the line, let go) and
// the tap (press, press again). Its owner says where; the hand only moves.
//
// Points are canvas units of the canvas it is drawn on (y up). The hand's
// element is placed with its fingertip at the point, so the hand itself
// hangs below and to the right of what it points at and never hides it.

#include "platform/math/Vec2.h"
#include "platform/object/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/TransformRef.h"

#include <string_view>

namespace orbisk {
class TextLabel;
class UiGroup;
class UiImage;
} // namespace orbisk

/// The guide's animated pointing hand.
class TutorialHand : public orbisk::Component {
public:
    /// What the hand is showing.
    enum class Motion { Hidden, Drag, Tap };

    /// One drag, from the press to the next press, seconds.
    static constexpr float kDragLoop = 2.6f;
    /// One tap, seconds.
    static constexpr float kTapLoop = 1.0f;

    /// The hand's shapes (the element's position is the fingertip) and the group that fades them.
    orbisk::TransformRef hand;
    orbisk::Ref<orbisk::UiGroup> handGroup;
    /// The ghost of the carried piece, its fade and its digit.
    orbisk::TransformRef ghost;
    orbisk::Ref<orbisk::UiGroup> ghostGroup;
    orbisk::Ref<orbisk::TextLabel> ghostDigit;
    /// The ripple under the fingertip.
    orbisk::TransformRef ripple;
    orbisk::Ref<orbisk::UiImage> rippleImage;

    /// Shows the drag: the finger from `from` to `to` while the ghost of a piece showing `digit`
    /// travels from `pieceFrom` to `pieceTo`. Called again with new points, it keeps its place in the loop.
    void ShowDrag(orbisk::Vec2 from, orbisk::Vec2 to, orbisk::Vec2 pieceFrom, orbisk::Vec2 pieceTo,
                  std::string_view digit);
    /// Shows the tap at `at`.
    void ShowTap(orbisk::Vec2 at);
    /// Hides the hand.
    void Hide();

    Motion CurrentMotion() const { return motion_; }
    /// Where the fingertip is now, canvas units.
    orbisk::Vec2 Fingertip() const { return tip_; }

    void OnStart() override { Pose(); }
    void OnUpdate() override;

private:
    void Start(Motion motion);
    // Works out the frame at the current time of the loop and shows it.
    void Pose();
    void AnimateDrag(float t);
    void AnimateTap(float t);
    void Apply();

    Motion motion_ = Motion::Hidden;
    float time_ = 0;
    orbisk::Vec2 from_, to_, pieceFrom_, pieceTo_;
    // What the frame shows, written to the elements by Apply.
    orbisk::Vec2 tip_, piece_;
    float alpha_ = 0, handScale_ = 1, pieceAlpha_ = 0, rippleScale_ = 0, rippleAlpha_ = 0;
};
