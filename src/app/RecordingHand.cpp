#include "app/RecordingHand.h"

#include "app/UiBuild.h"
#include "effects/AdsHandController.h"
#include "platform/render/Animator.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace orbisk {

namespace {

constexpr Color kSkin{1.0f, 0.93f, 0.86f, 0.95f};
constexpr Color kOutline{0.10f, 0.10f, 0.16f, 0.9f};
// The press squeezes the hand a little; the release lets it back.
constexpr float kPressedScale = 0.82f;
constexpr float kPressSeconds = 0.08f;
constexpr float kReleaseSeconds = 0.15f;

void Part(Scene& scene, SceneObject& picture, const char* name, Vec2 size, Vec2 at) {
    auto& image = MakeUiElement(scene, picture, name, {0.5f, 0.5f}, size, at).AddComponent<UiImage>();
    image.color = kSkin;
    image.cornerRadius = size.x * 0.5f;
    image.outlineWidth = 6;
    image.outlineColor = kOutline;
    image.raycastTarget = false;
}

} // namespace

void BuildRecordingHand(Scene& scene) {
    SceneObject& root = scene.CreateObject("RecordingHand");
    root.AddComponent<UiCanvas>().sortingOrder = kRecordingHandSortingOrder;
    root.AddComponent<UiRect>().Stretch();
    // Anchored at the lower-left corner: the hand's local position is a point of the canvas.
    SceneObject& hand = scene.CreateObject("Hand", &root);
    hand.AddComponent<UiRect>().AnchorAt({0, 0}, {1, 1});
    auto& animator = hand.AddComponent<Animator>();
    animator.states = {
        {Tavel::Genericsystems::AdsHandController::kPressTrigger,
         {kPressedScale, kPressedScale, 1},
         kPressSeconds},
        {Tavel::Genericsystems::AdsHandController::kReleaseTrigger, {1, 1, 1}, kReleaseSeconds}};
    hand.AddComponent<Tavel::Genericsystems::AdsHandController>();
    // The fingertip is on the pointer; the palm hangs below and to the right.
    SceneObject& picture = MakeUiElement(scene, hand, "Picture", {0.5f, 0.5f}, {1, 1});
    Part(scene, picture, "Palm", {190, 200}, {30, -215});
    Part(scene, picture, "Thumb", {64, 130}, {-80, -190});
    Part(scene, picture, "Finger", {66, 190}, {0, -95});
    Part(scene, picture, "Knuckles", {74, 96}, {74, -165}); // the other fingers, curled
}

} // namespace orbisk
