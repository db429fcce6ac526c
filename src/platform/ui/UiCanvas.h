#pragma once
// The root of a screen-space UI: a canvas the size of the screen in
// reference units, and the walk that places every element on it.
//
// Layouts are authored for a 1080 x 1920 portrait screen. The canvas scales
// by width, so on a taller phone (9:19.5) the canvas simply grows taller and
// elements anchored to the top or bottom follow the screen's edges; on a
// screen wider than 9:16 (a desktop window) it scales by height instead, so
// the authored 1920 units of height always fit. Canvas units have y up from
// the lower-left corner; screen points have y down from the top-left.
//
// The elements are laid out in the screen's safe area (Screen::Insets), so
// a bar anchored to the top sits below a phone's notch and one anchored to
// the bottom above its home indicator.
//
// Elements are the objects below the canvas; each with a UiRect is placed
// in its parent's box (one without passes its parent's box on), scaled by its
// transform, and faded by the UiGroups above it. Children draw after their
// parents, siblings in order, and canvases in sortingOrder.

#include "platform/math/Rect.h"
#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

#include <vector>

namespace orbisk {

class Scene;

/// One element met by a walk of the canvas.
struct UiElement {
    SceneObject& object;
    /// Where it is drawn, in canvas units (scale included).
    Rect rect;
    /// Its box before scaling: what text lays out in.
    Vec2 layoutSize;
    /// Canvas units per layout unit (the product of the scales above and its own).
    Vec2 scale;
    /// Product of the group alphas above it and its own.
    float alpha = 1;
    /// False when a group above it lets taps through.
    bool blocksRaycasts = true;
};

/// A screen-space UI root with reference-resolution scaling.
class UiCanvas : public Component {
public:
    /// Width the UI is authored for.
    static constexpr float kReferenceWidth = 1080;
    /// Height the UI is authored for.
    static constexpr float kReferenceHeight = 1920;

    /// Canvases draw in increasing order (and the highest is hit first).
    int sortingOrder = 0;
    /// Lay the elements out inside the screen's safe area rather than over the whole screen.
    bool keepInSafeArea = true;

    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// The canvas's size in canvas units (1080 wide on portrait screens).
    Vec2 Size() const;
    /// The box the elements are laid out in: the whole canvas, or its safe area.
    Rect LayoutBox() const;
    /// A screen point (pixels, y down) in canvas units (y up).
    Vec2 ScreenToCanvas(Vec2 screen) const;
    /// A canvas point (y up) in screen pixels (y down).
    Vec2 CanvasToScreen(Vec2 canvas) const;
    /// Where the element on `object` is drawn, in canvas units; empty when it is not below this canvas or
    /// inactive.
    Rect RectOf(const SceneObject& object);

    /// Calls `visit(const UiElement&)` for every active element, parents before children.
    template<class Visit>
    void ForEachElement(Visit&& visit);
    /// True when the screen point lies on a visible raycast-target image of this canvas.
    bool IsPointerOverUi(Vec2 screen);

    /// Gives every UI label its box, so text measures right even in headless runs.
    void OnLateUpdate() override;

private:
    // Maps an element's layout space to canvas units: p -> scale * p + offset.
    struct Mapping {
        Vec2 scale{1, 1};
        Vec2 offset;
        Vec2 Apply(Vec2 p) const { return Vec2{p.x * scale.x, p.y * scale.y} + offset; }
    };
    template<class Visit>
    void Walk(Transform& t, const Rect& parentLayout, const Mapping& parentMap, float alpha, bool blocks,
              Visit& visit);
};

/// True when the screen point is over a raycast-blocking element of any live canvas of the scene.
bool IsPointerOverUi(const Scene& scene, Vec2 screen, std::vector<UiCanvas*>& scratch);
/// The same, for code that runs rarely (it allocates).
bool IsPointerOverUi(const Scene& scene, Vec2 screen);

template<class Visit>
void UiCanvas::ForEachElement(Visit&& visit) {
    const Rect root = LayoutBox();
    for (Transform* child : GetTransform().Children()) Walk(*child, root, Mapping{}, 1.0f, true, visit);
}

template<class Visit>
void UiCanvas::Walk(Transform& t, const Rect& parentLayout, const Mapping& parentMap, float alpha,
                    bool blocks, Visit& visit) {
    SceneObject& object = t.Object();
    if (!object.ActiveInHierarchy()) return;
    const UiRect* rect = object.GetComponent<UiRect>();
    const Vec3 local = t.LocalPosition();
    const Rect layout =
        rect && rect->IsActiveAndEnabled() ? rect->Layout(parentLayout, {local.x, local.y}) : parentLayout;
    const Vec2 pivot =
        rect ? Vec2{layout.x + layout.width * rect->pivot.x, layout.y + layout.height * rect->pivot.y}
             : layout.Center();
    const Vec2 s{t.LocalScale().x, t.LocalScale().y};
    // Scale about the pivot (p -> pivot + s (p - pivot)), then the parent's mapping.
    const Vec2 ownOffset{pivot.x - pivot.x * s.x, pivot.y - pivot.y * s.y};
    const Mapping map{{parentMap.scale.x * s.x, parentMap.scale.y * s.y}, parentMap.Apply(ownOffset)};
    if (const UiGroup* group = object.GetComponent<UiGroup>(); group && group->IsActiveAndEnabled()) {
        alpha *= group->alpha;
        blocks = blocks && group->blocksRaycasts;
    }
    const Vec2 a = map.Apply(layout.Min()), b = map.Apply(layout.Max());
    const Vec2 lo{a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y},
        hi{a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y};
    visit(UiElement{object, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, layout.Size(), map.scale, alpha, blocks});
    for (Transform* child : t.Children()) Walk(*child, layout, map, alpha, blocks, visit);
}

} // namespace orbisk
