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
//
// The canvas keeps its elements in walk order with their rect, group, label
// and image, found once and looked for again only when the scene's structure
// changed (a component added or gone, an object moved to another parent):
// a frame walks the list and reads only what moves, the transforms, flags
// and alphas.

#include "platform/math/Rect.h"
#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

#include <cstdint>
#include <vector>

namespace orbisk {

class Scene;
class TextLabel;
class UiImage;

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
    /// Its text label, if it has one.
    TextLabel* label = nullptr;
    /// Its image, if it has one.
    const UiImage* image = nullptr;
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
    /// A modal panel: a press on any of its elements is the panel's alone (the board under it
    /// neither buys, nor picks up, nor counts the tap).
    bool modal = false;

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
    /// The same for the images drawn over `element` (after it, and not its own children): what
    /// covers it at that point on its own canvas.
    bool IsPointerOverUiAbove(const SceneObject& element, Vec2 screen);

    /// Gives every UI label its box, so text measures right even in headless runs.
    void OnLateUpdate() override;

private:
    // Maps an element's layout space to canvas units: p -> scale * p + offset.
    struct Mapping {
        Vec2 scale{1, 1};
        Vec2 offset;
        Vec2 Apply(Vec2 p) const { return Vec2{p.x * scale.x, p.y * scale.y} + offset; }
    };
    // An object below the canvas, with the components the walk reads, and where the walk
    // placed it last.
    struct Entry {
        SceneObject* object;
        const UiRect* rect;
        const UiGroup* group;
        TextLabel* label;
        const UiImage* image;
        // The parent's entry (kNoParent for the canvas's children), and the entry after its subtree.
        std::uint32_t parent;
        std::uint32_t end;
        Rect layout;
        Mapping map;
        float alpha;
        bool blocks;
    };
    static constexpr std::uint32_t kNoParent = 0xffffffffu;

    // Finds the elements again when the scene's structure changed since they were found.
    void Refresh();
    void Collect(Transform& t, std::uint32_t parent);
    // Places entry `i` from its parent and gives its element.
    UiElement Place(std::uint32_t i, const Rect& root);

    std::vector<Entry> entries_;
    std::uint64_t foundAt_ = 0;
    bool found_ = false;
};

/// True when the screen point is over a raycast-blocking element of any live canvas of the scene.
bool IsPointerOverUi(const Scene& scene, Vec2 screen, std::vector<UiCanvas*>& scratch);
/// True when a modal canvas (an open panel) takes a press at `screen`; `scratch` as above.
bool IsPointerOverModal(const Scene& scene, Vec2 screen, std::vector<UiCanvas*>& scratch);
/// The same, for code that runs rarely (it allocates).
bool IsPointerOverUi(const Scene& scene, Vec2 screen);

template<class Visit>
void UiCanvas::ForEachElement(Visit&& visit) {
    Refresh();
    const Rect root = LayoutBox();
    for (std::uint32_t i = 0; i < entries_.size();) {
        // An inactive object hides its whole subtree.
        if (!entries_[i].object->ActiveInHierarchy()) {
            i = entries_[i].end;
            continue;
        }
        visit(Place(i, root));
        ++i;
    }
}

} // namespace orbisk
