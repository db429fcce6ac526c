/*
 * Measures what stands on the screen at the moment of the call and returns it as one JSON object.
 * DumpUi settles the camera and the pixel ratio, then hands them to one builder per key. A builder
 * finds its components, projects their points to the screen, grows a Box around them and turns it
 * into JSON with RectJson. World labels go through WorldInk and the camera, UI labels through
 * their canvas's CanvasToScreen; both get their glyph corners from ForEachInkCorner. The camera,
 * the carried piece and the board's lines come from shared instances that may be null, and the
 * matching entries are then left out.
 */
#include "app/UiDump.h"

#include "board/BoardFraming.h"
#include "board/Line.h"
#include "board/LineManager.h"
#include "board/PlacementPoint.h"
#include "core/GameManager.h"
#include "economy/UI_FloatingText.h"
#include "input/DragHandler.h"
#include "input/Draggable.h"
#include "numbers/Number.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/text/LabelBackdrop.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
#include "progression/UnlockSystem.h"
#include "progression/UpgradeCard.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orbisk {

namespace {

// A text fainter than this is as good as gone (the end of a fade).
constexpr float kLeastAlpha = 0.05f;

// A growing box of screen points.
struct Box {
    // Starts inside out, so the first point sets all four sides: after Add({3, 4}) the box is 3,
    // 4, 3, 4. Without that, the box would also reach to the origin.
    float left = 1e30f, top = 1e30f, right = -1e30f, bottom = -1e30f;
    void Add(Vec2 p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // One axis is enough, because Add moves both together. A single point gives a box of zero
    // width, which does not count as empty.
    bool Empty() const { return right < left; }
};

// Divides by `ratio`, which must not be zero; DumpUi sees to that. With ratio 2, a box from left
// 20 to right 80 gives x 10 and w 30.
nlohmann::json RectJson(const Box& b, double ratio) {
    return {{"x", b.left / ratio},
            {"y", b.top / ratio},
            {"w", (b.right - b.left) / ratio},
            {"h", (b.bottom - b.top) / ratio}};
}

// Takes `r.y` as the top edge, so it fits rectangles already in screen points with y down, not
// canvas rectangles with y up.
nlohmann::json RectJson(const Rect& r, double ratio) {
    return RectJson(Box{r.x, r.y, r.x + r.width, r.y + r.height}, ratio);
}

// Calls `corner(Vec2)` with the four corners of every glyph's ink, in the label's own units.
template<class Corner>
void ForEachInkCorner(Engine& engine, TextLabel& label, Corner&& corner) {
    const Font* font = engine.GetFonts().Get(label.fontStyle);
    // Without a font `corner` is never called, so the caller's box stays empty and the label is
    // left out or has no ink.
    if (!font) return;
    const TextLayout& layout = label.Layout();
    const float size = layout.FontSize();
    const auto glyphs = font->Glyphs();
    for (const PlacedGlyph& placed : layout.Glyphs()) {
        // The sign is tested before the cast: a negative slot would turn into a huge index.
        if (placed.slot < 0 || static_cast<std::size_t>(placed.slot) >= glyphs.size()) continue;
        const Glyph& g = glyphs[static_cast<std::size_t>(placed.slot)];
        if (!g.HasInk()) continue;
        // Glyph boxes are in fractions of the em, so they are scaled by the font size: placed.x 10
        // with g.x0 0.1 at size 20 gives 12.
        const float x0 = placed.x + g.x0 * size, x1 = placed.x + g.x1 * size;
        const float y0 = placed.y + g.y0 * size, y1 = placed.y + g.y1 * size;
        // All four corners are needed, not two opposite ones: once the label is turned or seen at
        // a slant, any of them may be the outermost on the screen.
        corner(Vec2{x0, y0});
        corner(Vec2{x1, y0});
        corner(Vec2{x0, y1});
        corner(Vec2{x1, y1});
    }
}

// The ink of a world label on the screen; empty when it is behind the camera.
Box WorldInk(Engine& engine, const Camera& cam, TextLabel& label) {
    const Transform& t = label.GetTransform();
    Box box;
    bool behind = false;
    ForEachInkCorner(engine, label, [&](Vec2 p) {
        const Vec3 s = cam.WorldToScreenPoint(t.TransformPoint({p.x, p.y, 0}));
        // One corner at or behind the camera discards the whole label, since a point there has no
        // meaningful place on the screen.
        if (s.z <= 0) behind = true;
        box.Add({s.x, s.y});
    });
    return behind ? Box{} : box;
}

// The em size of a world label as drawn: its em laid along the label's up, foreshortening included.
float WorldPixels(const Camera& cam, TextLabel& label) {
    const Transform& t = label.GetTransform();
    const float size = label.Layout().FontSize();
    // Projects two points one em apart, half above and half below the label's origin, and measures
    // between them. The distance holds for a turned label too: points at (100, 200) and (103, 196)
    // give 5.
    const Vec3 a = cam.WorldToScreenPoint(t.TransformPoint({0, -size * 0.5f, 0}));
    const Vec3 b = cam.WorldToScreenPoint(t.TransformPoint({0, size * 0.5f, 0}));
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Looks at the label's own colour only. The alpha an element has on its canvas is tested
// separately in Texts.
bool Readable(const TextLabel& label) { return label.ShouldDraw() && label.color.a >= kLeastAlpha; }

bool OnUi(const TextLabel& label) { return label.Owner().GetComponent<UiRect>() != nullptr; }

// Rising texts pop up from nothing and shrink away: they are listed on their own, with their size of the
// moment.
bool Rising(const TextLabel& label) {
    // Only the direct parent is looked at, so a label nested deeper under a UI_FloatingText counts
    // as an ordinary world text.
    const Transform* parent = label.GetTransform().Parent();
    return parent && parent->Object().GetComponent<UI_FloatingText>();
}

// Lists the rising texts that Texts passes over, so each label is reported under one of the two
// keys, not both.
nlohmann::json PayoutTexts(Engine& engine, const Camera& cam, double ratio) {
    nlohmann::json list = nlohmann::json::array();
    std::vector<UI_FloatingText*> texts;
    engine.GetScene().FindComponents(texts);
    for (UI_FloatingText* text : texts) {
        TextLabel* label = text->text.Get();
        if (!text->Showing() || !label || !Readable(*label)) continue;
        const Box ink = WorldInk(engine, cam, *label);
        if (ink.Empty()) continue;
        // "priceOf" is added below only when the text's parent has an UnlockSystem and that one's
        // parent a PlacementPoint; otherwise the key is absent, not null.
        nlohmann::json entry = {{"text", label->Text()},
                                {"px", WorldPixels(cam, *label) / ratio},
                                {"rect", RectJson(ink, ratio)},
                                {"alpha", label->color.a}};
        // A price's rise names the slot whose tag it rises from.
        if (const Transform* parent = text->GetTransform().Parent())
            if (const auto* lock = parent->Object().GetComponent<UnlockSystem>())
                if (const PlacementPoint* slot =
                        lock->GetTransform().Parent()
                            ? lock->GetTransform().Parent()->Object().GetComponent<PlacementPoint>()
                            : nullptr)
                    entry["priceOf"] = slot->ID();
        list.push_back(entry);
    }
    return list;
}

// Declared ahead because Digit needs it before its definition further down.
Box MeshOnScreen(const Camera& cam, const Transform& at, const Mesh& mesh);

// A piece's digit, and the whole piece as drawn ("piece": its body's box on the screen).
nlohmann::json Digit(Engine& engine, const Camera& cam, Number& piece, const PlacementPoint* slot,
                     double ratio) {
    TextLabel* label = piece.Owner().GetComponentInChildren<TextLabel>();
    // A null JSON value means there is no digit to show; Digits tests for it and adds nothing.
    if (!label || !Readable(*label)) return nullptr;
    const Box ink = WorldInk(engine, cam, *label);
    if (ink.Empty()) return nullptr;
    // Both branches are wrapped as JSON so that the conditional has one type: the slot's number,
    // or null for a carried piece.
    nlohmann::json digit = {{"slot", slot ? nlohmann::json(slot->ID()) : nlohmann::json(nullptr)},
                            {"level", piece.GetLevel()},
                            {"rect", RectJson(ink, ratio)}};
    // The first renderer stands for the body. Without one, or without its mesh, the "piece" key is
    // left out and the digit is still listed.
    if (!piece.meshRenderers.empty())
        if (const MeshRenderer* body = piece.meshRenderers.front().Get(); body && body->mesh)
            digit["piece"] = RectJson(MeshOnScreen(cam, body->GetTransform(), *body->mesh), ratio);
    return digit;
}

// Gathers pieces from two places: those the slots hold, then the one being dragged, which is
// passed without a slot and marked "carried".
nlohmann::json Digits(Engine& engine, const Camera& cam, double ratio) {
    nlohmann::json list = nlohmann::json::array();
    std::vector<PlacementPoint*> slots;
    engine.GetScene().FindComponents(slots);
    for (PlacementPoint* slot : slots)
        if (Number* piece = slot->GetCurrentNumber())
            if (auto digit = Digit(engine, cam, *piece, slot, ratio); !digit.is_null()) list.push_back(digit);
    if (const DragHandler* drag = DragHandler::instance.Get())
        if (const Draggable* carried = drag->CurrentDraggable())
            if (Number* piece = carried->GetNumber())
                if (auto digit = Digit(engine, cam, *piece, nullptr, ratio); !digit.is_null()) {
                    digit["carried"] = true;
                    list.push_back(digit);
                }
    return list;
}

// Every readable text: the world's through the camera, the UI's through their canvases.
nlohmann::json Texts(Engine& engine, const Camera* cam, double ratio) {
    nlohmann::json list = nlohmann::json::array();
    std::vector<TextLabel*> labels;
    engine.GetScene().FindComponents(labels);
    // Without a camera the world's labels cannot be placed, but the UI's below need none and are
    // still listed.
    if (cam)
        for (TextLabel* label : labels) {
            // UI labels are left to the canvas pass below, which knows their scale and alpha;
            // measuring them here as well would list them twice.
            if (OnUi(*label) || Rising(*label) || !Readable(*label)) continue;
            const Box ink = WorldInk(engine, *cam, *label);
            if (ink.Empty()) continue;
            list.push_back({{"text", label->Text()},
                            {"px", WorldPixels(*cam, *label) / ratio},
                            {"rect", RectJson(ink, ratio)},
                            {"world", true}});
        }
    std::vector<UiCanvas*> canvases;
    engine.GetScene().FindComponents(canvases);
    for (UiCanvas* canvas : canvases) {
        if (!canvas->IsActiveAndEnabled()) continue;
        const float scale = canvas->ScaleFactor();
        canvas->ForEachElement([&](const UiElement& e) {
            TextLabel* label = e.object.GetComponent<TextLabel>();
            // Both the label's own alpha and the element's must reach kLeastAlpha; each is
            // compared by itself.
            if (!label || !Readable(*label) || e.alpha < kLeastAlpha) return;
            const Vec2 centre = e.rect.Center();
            Box ink;
            ForEachInkCorner(engine, *label, [&](Vec2 p) {
                // Glyph corners are offsets from the element's centre, so they are scaled before
                // being added to it: centre 100, offset 10 and scale 2 give 120 in canvas units.
                ink.Add(canvas->CanvasToScreen({centre.x + p.x * e.scale.x, centre.y + p.y * e.scale.y}));
            });
            if (ink.Empty()) return;
            // The size goes from label to canvas to screen to dump units: font size 30, element
            // scale 0.5, canvas scale 2 and ratio 2 give 15. The absolute value keeps a mirrored
            // element's size positive.
            list.push_back({{"text", label->Text()},
                            {"px", label->FontSizeUsed() * std::fabs(e.scale.y) * scale / ratio},
                            {"rect", RectJson(ink, ratio)}});
        });
    }
    return list;
}

// The top of a badge's face on the screen: its tile's corners, stretched as the backdrop has it.
Box BadgeOnScreen(const Camera& cam, const Transform& face, const Mesh& mesh) {
    const Vec3 low = mesh.BoundsMin(), high = mesh.BoundsMax();
    Box box;
    for (const float x : {low.x, high.x})
        for (const float z : {low.z, high.z}) {
            // Keeps y at the mesh's upper bound, so the badge's thickness does not enlarge the box
            // that a price is compared with.
            const Vec3 s = cam.WorldToScreenPoint(face.TransformPoint({x, high.y, z}));
            box.Add({s.x, s.y});
        }
    return box;
}

// A mesh as drawn on the screen: every corner of its bounds, the object's scale included.
Box MeshOnScreen(const Camera& cam, const Transform& at, const Mesh& mesh) {
    const Vec3 low = mesh.BoundsMin(), high = mesh.BoundsMax();
    Box box;
    for (const float x : {low.x, high.x})
        for (const float y : {low.y, high.y})
            for (const float z : {low.z, high.z}) {
                // The camera may see the mesh at a slant, so any of the eight corners can be the
                // outermost.
                const Vec3 s = cam.WorldToScreenPoint(at.TransformPoint({x, y, z}));
                box.Add({s.x, s.y});
            }
    return box;
}

// The multiplier disc of every line, top line first, as it stands now (stretched by a bounce).
nlohmann::json Discs(const Camera& cam, double ratio) {
    nlohmann::json list = nlohmann::json::array();
    const LineManager* board = LineManager::instance.Get();
    if (!board) return list;
    const auto& lines = board->GetLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line* line = lines[i].Get();
        const MeshRenderer* disc = line ? line->multiplierMeshRenderer.Get() : nullptr;
        // A skipped line does not shift the others, because "line" is the index on the board: with
        // the second disc hidden the entries are 0 and 2.
        if (!disc || !disc->mesh || !disc->Owner().ActiveInHierarchy()) continue;
        list.push_back(
            {{"line", i}, {"rect", RectJson(MeshOnScreen(cam, disc->GetTransform(), *disc->mesh), ratio)}});
    }
    return list;
}

// Pairs each shown price with the badge behind it. A lock is listed only if its button is active,
// its text readable and its badge has a mesh to measure.
nlohmann::json Prices(Engine& engine, const Camera& cam, double ratio) {
    nlohmann::json list = nlohmann::json::array();
    std::vector<UnlockSystem*> locks;
    engine.GetScene().FindComponents(locks);
    for (UnlockSystem* lock : locks) {
        TextLabel* price = lock->moneyText.Get();
        const Transform* button = lock->Root.Get();
        if (!price || !button || !button->Object().ActiveInHierarchy() || !Readable(*price)) continue;
        const LabelBackdrop* backdrop = button->Object().GetComponent<LabelBackdrop>();
        // The first backdrop part is taken as the face. BadgeOnScreen needs its transform and its
        // mesh, so a lock that lacks either is passed over.
        const Transform* face =
            backdrop && !backdrop->parts.empty() ? backdrop->parts.front().shape.Get() : nullptr;
        const MeshRenderer* faceMesh = face ? face->Object().GetComponent<MeshRenderer>() : nullptr;
        if (!faceMesh || !faceMesh->mesh) continue;
        const PlacementPoint* slot = nullptr;
        // The slot is found on the lock's direct parent; a lock elsewhere is still listed, with
        // "slot" null.
        if (const Transform* parent = lock->GetTransform().Parent())
            slot = parent->Object().GetComponent<PlacementPoint>();
        list.push_back({{"slot", slot ? nlohmann::json(slot->ID()) : nlohmann::json(nullptr)},
                        {"text", price->Text()},
                        {"rect", RectJson(WorldInk(engine, cam, *price), ratio)},
                        {"badge", RectJson(BadgeOnScreen(cam, *face, *faceMesh->mesh), ratio)}});
    }
    return list;
}

nlohmann::json Layout(Engine& engine, double ratio) {
    nlohmann::json layout = nlohmann::json::object();
    if (const BoardFraming* framing = engine.GetScene().FindComponent<BoardFraming>()) {
        layout["space"] = RectJson(framing->Space(), ratio);
        // Passed on as BoardFraming gives it, not divided by `ratio` as the rectangles are.
        layout["lineSpacing"] = framing->LineSpacing();
    }
    nlohmann::json cards = nlohmann::json::array();
    std::vector<UiCanvas*> canvases;
    engine.GetScene().FindComponents(canvases);
    for (UiCanvas* canvas : canvases) {
        if (!canvas->IsActiveAndEnabled()) continue;
        canvas->ForEachElement([&](const UiElement& e) {
            // Canvas y runs up and screen y down, so the rectangle's maximum gives the top edge
            // and its minimum the bottom one; hence high.y comes before low.y in the box.
            const Vec2 low = canvas->CanvasToScreen(e.rect.Min()),
                       high = canvas->CanvasToScreen(e.rect.Max());
            const Box box{low.x, high.y, high.x, low.y};
            // Found by the object's name, so renaming that object drops the key. If several
            // elements bear the name, the last one visited wins.
            if (e.object.Name() == "MoneyBar") layout["moneyBar"] = RectJson(box, ratio);
            if (e.object.GetComponent<UpgradeCard>()) cards.push_back(RectJson(box, ratio));
        });
    }
    // Written even when empty, whereas "space", "lineSpacing" and "moneyBar" are absent when their
    // source is not found.
    layout["cards"] = cards;
    return layout;
}

} // namespace

nlohmann::json DumpUi(Engine& engine, double pixelRatio) {
    // Zero, a negative number or NaN falls back to 1, which keeps every division by `ratio` below
    // valid.
    const double ratio = pixelRatio > 0 ? pixelRatio : 1.0;
    const Camera* cam = GameManager::Cam.Get();
    nlohmann::json ui = nlohmann::json::object();
    // Without a camera the keys stay, with empty lists, so a reader need not test whether they
    // exist.
    ui["payoutTexts"] = cam ? PayoutTexts(engine, *cam, ratio) : nlohmann::json::array();
    ui["digits"] = cam ? Digits(engine, *cam, ratio) : nlohmann::json::array();
    ui["texts"] = Texts(engine, cam, ratio);
    ui["prices"] = cam ? Prices(engine, *cam, ratio) : nlohmann::json::array();
    ui["discs"] = cam ? Discs(*cam, ratio) : nlohmann::json::array();
    ui["layout"] = Layout(engine, ratio);
    return ui;
}

} // namespace orbisk
