#include "app/GuideBuild.h"

#include "app/UiBuild.h"
#include "core/TutorialGuide.h"
#include "core/TutorialHand.h"
#include "cref/Crefs.h"
#include "economy/UI_TapToSpeedUp.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"

#include <string>

namespace orbisk {

namespace {

// Over the board and its cards, under the coins and the settings.
constexpr int kGuideCanvasOrder = 4;

// The hand, in canvas units with the fingertip at (0, 0) and y up: an index finger pointing up,
// three fingers folded over the palm, a thumb at its side and a cuff at the wrist.
struct Shape {
    const char* name;
    Vec2 centre;
    Vec2 size;
    float radius;
};
constexpr Shape kHandShapes[] = {
    {"thumb", {-40, -150}, {44, 84}, 22},  {"palm", {30, -165}, {136, 120}, 40},
    {"middle", {40, -118}, {42, 56}, 20},  {"ring", {78, -124}, {40, 50}, 19},
    {"little", {108, -134}, {34, 42}, 16}, {"index", {0, -62}, {46, 124}, 23},
};
constexpr Shape kCuff = {"cuff", {32, -238}, {116, 40}, 12};
// Creases between the folded fingers.
constexpr Shape kCreases[] = {{"crease", {59, -125}, {4, 34}, 2}, {"crease", {93, -132}, {4, 28}, 2}};
constexpr float kOutline = 7;
constexpr Vec2 kShadowOffset{9, -11};
constexpr Color kSkin{1.0f, 0.95f, 0.88f, 1};
constexpr Color kInk{0.12f, 0.14f, 0.22f, 1};
constexpr Color kCrease{0.78f, 0.72f, 0.66f, 1};
constexpr Color kShadow{0, 0, 0, 0.28f};
constexpr Color kSleeve{0.32f, 0.55f, 0.95f, 1};

// The ghost of the carried piece and the ripple of a press.
constexpr float kGhostSize = 112;
constexpr Color kGhostFill{1, 1, 1, 1};
constexpr Color kGhostDigit{0.16f, 0.2f, 0.3f, 1};
constexpr float kRippleSize = 150;

UiImage& AddShape(Scene& scene, SceneObject& parent, const Shape& s, Vec2 grow, Vec2 shift, Color color) {
    SceneObject& o = MakeUiElement(scene, parent, s.name, {0.5f, 0.5f}, s.size + grow * 2, s.centre + shift);
    auto& image = o.AddComponent<UiImage>();
    image.color = color;
    image.cornerRadius = s.radius + grow.x;
    // The guide only shows: every tap goes through it to the board.
    image.raycastTarget = false;
    return image;
}

// Three passes of the same shapes: a soft shadow, a dark outline, the fill; so the hand reads as
// one outlined silhouette however its shapes overlap.
SceneObject& BuildHand(Scene& scene, SceneObject& root, TutorialHand& hand) {
    SceneObject& o = MakeUiElement(scene, root, "Hand", {0, 0}, {0, 0});
    hand.handGroup = &o.AddComponent<UiGroup>();
    const Vec2 outline{kOutline, kOutline};
    AddShape(scene, o, kCuff, outline, kShadowOffset, kShadow);
    for (const Shape& s : kHandShapes) AddShape(scene, o, s, outline, kShadowOffset, kShadow);
    AddShape(scene, o, kCuff, outline, {}, kInk);
    for (const Shape& s : kHandShapes) AddShape(scene, o, s, outline, {}, kInk);
    AddShape(scene, o, kCuff, {}, {}, kSleeve);
    for (const Shape& s : kHandShapes) AddShape(scene, o, s, {}, {}, kSkin);
    for (const Shape& s : kCreases) AddShape(scene, o, s, {}, {}, kCrease);
    return o;
}

} // namespace

void BuildGuide(Scene& scene, Tavel::Cref::CrefINT* progress, UI_TapToSpeedUp* tapHint) {
    SceneObject& root = scene.CreateObject("Guide");
    auto& canvas = root.AddComponent<UiCanvas>();
    canvas.sortingOrder = kGuideCanvasOrder;
    root.AddComponent<UiRect>().Stretch();
    auto& hand = root.AddComponent<TutorialHand>();

    // Drawn first, so the finger is over the piece it carries.
    SceneObject& ghost = MakeUiElement(scene, root, "Ghost", {0, 0}, {kGhostSize, kGhostSize});
    hand.ghost = &ghost;
    hand.ghostGroup = &ghost.AddComponent<UiGroup>();
    auto& ghostImage = ghost.AddComponent<UiImage>();
    ghostImage.color = kGhostFill;
    ghostImage.cornerRadius = kGhostSize * 0.24f;
    ghostImage.outlineWidth = kOutline;
    ghostImage.outlineColor = kInk;
    ghostImage.raycastTarget = false;
    hand.ghostDigit = &UiText(MakeUiElement(scene, ghost, "Digit", {0.5f, 0.5f}, {kGhostSize, kGhostSize}),
                              "", kGhostSize * 0.62f, kGhostDigit);

    SceneObject& ripple = MakeUiElement(scene, root, "Ripple", {0, 0}, {kRippleSize, kRippleSize});
    auto& rippleImage = ripple.AddComponent<UiImage>();
    rippleImage.color = {1, 1, 1, 0};
    rippleImage.cornerRadius = kRippleSize / 2;
    rippleImage.raycastTarget = false;
    hand.ripple = &ripple;
    hand.rippleImage = &rippleImage;

    hand.hand = &BuildHand(scene, root, hand);

    auto& guide = root.AddComponent<TutorialGuide>();
    guide.progress = progress;
    guide.hand = &hand;
    guide.canvas = &canvas;
    guide.tapHint = tapHint;
}

} // namespace orbisk
