/*
 * Turns the object tree below a canvas into placed rectangles and answers pointer tests against
 * them. Each query goes through ForEachElement, which refreshes the cached entry list, then places
 * entries parent first, so that a child can read the box, mapping, alpha and blocking flag its
 * parent just stored. Hit tests convert the screen point to canvas units once and compare it with
 * those placed rectangles. Nothing placed is reused between walks: transforms and group alphas are
 * read again each time, while the component pointers are kept until the scene's structure version
 * changes.
 */
#include "platform/ui/UiCanvas.h"

#include "platform/engine/Engine.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace orbisk {

namespace {

// True when `p` lies inside `r` with its corners rounded by `radius`.
bool InsideRounded(const Rect& r, float radius, Vec2 p) {
    if (!r.Contains(p)) return false;
    // A radius over half the shorter side would make opposite corners overlap, so it stops at a
    // full pill shape.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    // dx and dy measure how far the point lies outside the box left after insetting by the radius,
    // and are 0 alongside the straight edges. In a 100 x 40 box at the origin with radius 10, the
    // point (2, 3) gives 8 and 7; 64 + 49 exceeds 100, so it is in the cut corner.
    const float dx = std::max({r.x + radius - p.x, 0.0f, p.x - (r.x + r.width - radius)});
    const float dy = std::max({r.y + radius - p.y, 0.0f, p.y - (r.y + r.height - radius)});
    return dx * dx + dy * dy <= radius * radius;
}

// True when the element takes taps at the canvas point `p`: a visible raycast-target image there.
bool BlocksAt(const UiElement& e, Vec2 p) {
    if (!e.blocksRaycasts) return false;
    const UiImage* image = e.image;
    if (!image || !image->raycastTarget || !image->visible || !image->IsActiveAndEnabled()) return false;
    const float scale = std::min(std::fabs(e.scale.x), std::fabs(e.scale.y));
    return InsideRounded(e.rect, image->cornerRadius * scale, p);
}

} // namespace

float UiCanvas::ScaleFactor() const {
    const Screen& screen = GetEngine().GetScreen();
    // The smaller ratio wins so that both reference sides fit: a 1920 x 1080 window gives
    // min(1.78, 0.5625) = 0.5625, hence a canvas about 3413 x 1920 units.
    return std::min(static_cast<float>(screen.Width()) / kReferenceWidth,
                    static_cast<float>(screen.Height()) / kReferenceHeight);
}

Vec2 UiCanvas::Size() const {
    const Screen& screen = GetEngine().GetScreen();
    const float scale = ScaleFactor();
    return {static_cast<float>(screen.Width()) / scale, static_cast<float>(screen.Height()) / scale};
}

Rect UiCanvas::LayoutBox() const {
    const Vec2 size = Size();
    if (!keepInSafeArea) return {0, 0, size.x, size.y};
    const SafeInsets& inset = GetEngine().GetScreen().Insets();
    const float scale = ScaleFactor();
    // Insets past half the screen (a bad report) leave an empty box rather than a negative one.
    const float left = inset.left / scale, bottom = inset.bottom / scale;
    const float width = std::max(size.x - left - inset.right / scale, 0.0f);
    const float height = std::max(size.y - bottom - inset.top / scale, 0.0f);
    // The origin is the lower-left corner, so the left and bottom insets move the box while the
    // right and top ones only shrink it. At scale 1.5 a top inset of 90 takes 60 units off the
    // height.
    return {left, bottom, width, height};
}

Vec2 UiCanvas::ScreenToCanvas(Vec2 screen) const {
    const float scale = ScaleFactor();
    return {screen.x / scale, (static_cast<float>(GetEngine().GetScreen().Height()) - screen.y) / scale};
}

Vec2 UiCanvas::CanvasToScreen(Vec2 canvas) const {
    const float scale = ScaleFactor();
    return {canvas.x * scale, static_cast<float>(GetEngine().GetScreen().Height()) - canvas.y * scale};
}

Rect UiCanvas::RectOf(const SceneObject& object) {
    Rect found;
    ForEachElement([&](const UiElement& e) {
        if (&e.object == &object) found = e.rect;
    });
    return found;
}

bool UiCanvas::IsPointerOverUi(Vec2 screen) {
    if (!IsActiveAndEnabled()) return false;
    const Vec2 p = ScreenToCanvas(screen);
    bool hit = false;
    ForEachElement([&](const UiElement& e) {
        // The walk cannot be stopped early, so the flag only spares the remaining tests.
        if (!hit) hit = BlocksAt(e, p);
    });
    return hit;
}

bool UiCanvas::IsPointerOverUiAbove(const SceneObject& element, Vec2 screen) {
    if (!IsActiveAndEnabled()) return false;
    const Vec2 p = ScreenToCanvas(screen);
    bool passed = false, hit = false;
    // Elements are walked in drawing order: those after the element's own subtree are drawn over it.
    ForEachElement([&](const UiElement& e) {
        if (hit) return;
        if (&e.object == &element) {
            passed = true;
            return;
        }
        // The element's descendants also come after it in the walk, but they are part of it and
        // must not count as covering it. If the element is inactive the walk never meets it, and
        // the result is false.
        if (!passed || e.object.GetTransform().IsChildOf(element.GetTransform())) return;
        hit = BlocksAt(e, p);
    });
    return hit;
}

void UiCanvas::OnLateUpdate() {
    ForEachElement([](const UiElement& e) {
        if (e.label) e.label->settings.box = e.layoutSize;
    });
}

void UiCanvas::Refresh() {
    const std::uint64_t version = GetScene().StructureVersion();
    // found_ forces the first search even when the scene's version equals the initial foundAt_ of
    // 0.
    if (found_ && version == foundAt_) return;
    entries_.clear();
    for (Transform* child : GetTransform().Children()) Collect(*child, kNoParent);
    found_ = true;
    foundAt_ = version;
}

void UiCanvas::Collect(Transform& t, std::uint32_t parent) {
    SceneObject& object = t.Object();
    // Kept as an index because the recursion below grows entries_, which may move its storage and
    // would leave a reference dangling.
    const auto index = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(Entry{&object,
                             object.GetComponent<UiRect>(),
                             object.GetComponent<UiGroup>(),
                             object.GetComponent<TextLabel>(),
                             object.GetComponent<UiImage>(),
                             parent,
                             0,
                             {},
                             {},
                             1.0f,
                             true});
    for (Transform* child : t.Children()) Collect(*child, index);
    // Set after the children are in, so an inactive object's subtree can be skipped in one jump:
    // an entry at 3 with two descendants ends at 6.
    entries_[index].end = static_cast<std::uint32_t>(entries_.size());
}

UiElement UiCanvas::Place(std::uint32_t i, const Rect& root) {
    Entry& e = entries_[i];
    const Entry* parent = e.parent == kNoParent ? nullptr : &entries_[e.parent];
    const Rect& parentLayout = parent ? parent->layout : root;
    const Mapping parentMap = parent ? parent->map : Mapping{};
    float alpha = parent ? parent->alpha : 1.0f;
    bool blocks = parent ? parent->blocks : true;
    const Transform& t = e.object->GetTransform();
    const UiRect* rect = e.rect;
    const Vec3 local = t.LocalPosition();
    const Rect layout =
        rect && rect->IsActiveAndEnabled() ? rect->Layout(parentLayout, {local.x, local.y}) : parentLayout;
    const Vec2 pivot =
        rect ? Vec2{layout.x + layout.width * rect->pivot.x, layout.y + layout.height * rect->pivot.y}
             : layout.Center();
    const Vec2 s{t.LocalScale().x, t.LocalScale().y};
    // Scale about the pivot (p -> pivot + s (p - pivot)), then the parent's mapping.
    const Vec2 ownOffset{pivot.x - pivot.x * s.x, pivot.y - pivot.y * s.y};
    // For example, with pivot 100 and own scale 0.5 the offset is 50, so 100 stays put and 200
    // maps to 150. Under a parent with scale 2 and offset 10 the combined map has scale 1 and
    // offset 110.
    const Mapping map{{parentMap.scale.x * s.x, parentMap.scale.y * s.y}, parentMap.Apply(ownOffset)};
    if (e.group && e.group->IsActiveAndEnabled()) {
        alpha *= e.group->alpha;
        blocks = blocks && e.group->blocksRaycasts;
    }
    e.layout = layout;
    e.map = map;
    e.alpha = alpha;
    e.blocks = blocks;
    const Vec2 a = map.Apply(layout.Min()), b = map.Apply(layout.Max());
    // A negative scale swaps the mapped corners, so they are sorted to keep width and height from
    // going negative.
    const Vec2 lo{a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y},
        hi{a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y};
    return UiElement{
        *e.object, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, layout.Size(), map.scale, alpha, blocks, e.label,
        e.image};
}

bool IsPointerOverUi(const Scene& scene, Vec2 screen, std::vector<UiCanvas*>& scratch) {
    scratch.clear();
    scene.FindComponents(scratch);
    for (UiCanvas* canvas : scratch)
        if (canvas->IsPointerOverUi(screen)) return true;
    return false;
}

bool IsPointerOverModal(const Scene& scene, Vec2 screen, std::vector<UiCanvas*>& scratch) {
    scratch.clear();
    scene.FindComponents(scratch);
    for (UiCanvas* canvas : scratch)
        if (canvas->modal && canvas->IsPointerOverUi(screen)) return true;
    return false;
}

bool IsPointerOverUi(const Scene& scene, Vec2 screen) {
    std::vector<UiCanvas*> scratch;
    return IsPointerOverUi(scene, screen, scratch);
}

} // namespace orbisk
