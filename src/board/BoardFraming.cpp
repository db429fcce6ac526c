#include "board/BoardFraming.h"

#include "board/LineManager.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using orbisk::Rect;
using orbisk::Vec3;

namespace {

// Camera steps per fit: each zooms to the box and centres it. Zooming is exact; centring
// shifts the perspective a little, which the next steps take up.
constexpr int kFramingSteps = 6;
// The zoom stays between about 3 and 90 degrees of view.
constexpr float kLeastTanHalf = 0.025f;
constexpr float kMostTanHalf = 1.0f;
// Halvings of the spacing range when looking for the widest spacing that still fits.
constexpr int kSpacingSteps = 18;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// A screen smaller than this (pixels) between the bars is no room to fit into: the whole safe screen is used.
constexpr float kLeastSpace = 8;

// The canvas an element is laid out on: the nearest one above it.
orbisk::UiCanvas* CanvasOf(orbisk::Transform* t) {
    for (; t; t = t->Parent())
        if (auto* canvas = t->Object().GetComponent<orbisk::UiCanvas>()) return canvas;
    return nullptr;
}

} // namespace

void BoardFraming::OnStart() { Fit(); }

void BoardFraming::OnLateUpdate() {
    const orbisk::Screen& screen = GetEngine().GetScreen();
    if (fitted_ && screen.Width() == screenWidth_ && screen.Height() == screenHeight_ &&
        screen.Insets() == insets_)
        return;
    Fit();
    // Connected slots glide to poses they were given in world space; the refresh gives them the new ones.
    if (LineManager* board = LineManager::instance.Get()) board->RunBoardRefresh();
}

Rect BoardFraming::FindSpace() const {
    const orbisk::Screen& screen = GetEngine().GetScreen();
    const orbisk::SafeInsets& inset = screen.Insets();
    const float screenWidth = static_cast<float>(screen.Width());
    const float screenHeight = static_cast<float>(screen.Height());
    float top = inset.top, bottom = screenHeight - inset.bottom;
    float pixelsPerUnit = 0;
    // Canvas rectangles have y up from the bottom; the screen has y down from the top.
    for (const orbisk::TransformRef& ref : above)
        if (orbisk::UiCanvas* canvas = CanvasOf(ref.Get())) {
            const Rect r = canvas->RectOf(*ref.Object());
            pixelsPerUnit = canvas->ScaleFactor();
            if (r.width > 0) top = std::max(top, screenHeight - r.y * pixelsPerUnit);
        }
    for (const orbisk::TransformRef& ref : below)
        if (orbisk::UiCanvas* canvas = CanvasOf(ref.Get())) {
            const Rect r = canvas->RectOf(*ref.Object());
            pixelsPerUnit = canvas->ScaleFactor();
            if (r.width > 0) bottom = std::min(bottom, screenHeight - (r.y + r.height) * pixelsPerUnit);
        }
    const float room = margin * pixelsPerUnit;
    const float l = inset.left + room, r = screenWidth - inset.right - room;
    float t = top + room, b = bottom - room;
    if (b - t < kLeastSpace) {
        t = inset.top;
        b = screenHeight - inset.bottom;
    }
    return {l, t, std::max(r - l, kLeastSpace), std::max(b - t, kLeastSpace)};
}

BoardFraming::ScreenBox BoardFraming::Project(float spacing) const {
    const orbisk::Camera& cam = *camera.Get();
    const float lowZ = TrayZ(spacing) - front;
    const float highZ = topZ + back;
    ScreenBox box{1e30f, 1e30f, -1e30f, -1e30f};
    for (const float x : {left, right})
        for (const float y : {0.0f, height})
            for (const float z : {lowZ, highZ}) {
                const Vec3 p = cam.WorldToScreenPoint({x, y, z});
                box.left = std::min(box.left, p.x);
                box.right = std::max(box.right, p.x);
                box.top = std::min(box.top, p.y);
                box.bottom = std::max(box.bottom, p.y);
            }
    return box;
}

BoardFraming::ScreenBox BoardFraming::FrameCamera(float spacing, const Rect& space) {
    orbisk::Camera& cam = *camera.Get();
    orbisk::Transform& t = cam.GetTransform();
    const Vec3 forward = t.Forward(), up = t.Up(), side = t.Right();
    const float lowZ = TrayZ(spacing) - front;
    Vec3 target{(left + right) * 0.5f, 0, (lowZ + topZ + back) * 0.5f};
    float tanHalf = std::tan(cam.fieldOfView * kDegToRad * 0.5f);
    ScreenBox box;
    const auto place = [&] {
        t.SetPosition(target - forward * distance_);
        cam.fieldOfView = 2.0f * std::atan(tanHalf) / kDegToRad;
        box = Project(spacing);
    };
    for (int step = 0; step < kFramingSteps; ++step) {
        place();
        // The picture scales about the screen's centre with 1 / tan(fov / 2).
        const float grow = std::max(box.Width() / space.width, box.Height() / space.height);
        if (grow > 0 && std::isfinite(grow))
            tanHalf = std::clamp(tanHalf * grow, kLeastTanHalf, kMostTanHalf);
        place();
        // Moving the camera one way moves the picture the other; screen y grows downwards.
        const float perPixel = 2.0f * tanHalf * distance_ / static_cast<float>(cam.PixelHeight());
        const float dx = space.x + space.width * 0.5f - (box.left + box.right) * 0.5f;
        const float dy = space.y + space.height * 0.5f - (box.top + box.bottom) * 0.5f;
        target = target - side * (dx * perPixel) + up * (dy * perPixel);
        // Back onto the board along the view, so the camera keeps its distance to the board.
        if (forward.y < -1e-3f) target = target - forward * (target.y / forward.y);
    }
    place();
    return box;
}

float BoardFraming::TrayZ(float spacing) const {
    const float last = topZ - static_cast<float>(lines.size() > 0 ? lines.size() - 1 : 0) * spacing;
    const float grown = minLineSpacing > 0 ? spacing / minLineSpacing : 1.0f;
    return last - trayGap * grown;
}

void BoardFraming::PlaceLines(float spacing) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (orbisk::Transform* line = lines[i].Get()) {
            const Vec3 at = line->LocalPosition();
            line->SetLocalPosition({at.x, at.y, topZ - static_cast<float>(i) * spacing});
        }
    if (orbisk::Transform* t = tray.Get()) {
        const Vec3 at = t->LocalPosition();
        t->SetLocalPosition({at.x, at.y, TrayZ(spacing)});
    }
    for (std::size_t i = 0; i < withTray.size() && i < withTrayOffsets_.size(); ++i)
        if (orbisk::Transform* t = withTray[i].Get()) {
            const Vec3 at = t->LocalPosition();
            t->SetLocalPosition({at.x, at.y, TrayZ(spacing) + withTrayOffsets_[i]});
        }
}

void BoardFraming::NoteAuthoredPlaces() {
    const orbisk::Transform* t = tray.Get();
    const float trayZ = t ? t->LocalPosition().z : 0.0f;
    withTrayOffsets_.clear();
    for (const orbisk::TransformRef& follower : withTray)
        withTrayOffsets_.push_back(follower ? follower->LocalPosition().z - trayZ : 0.0f);
}

void BoardFraming::Fit() {
    const orbisk::Screen& screen = GetEngine().GetScreen();
    screenWidth_ = screen.Width();
    screenHeight_ = screen.Height();
    insets_ = screen.Insets();
    if (!camera) return;
    if (!fitted_) {
        NoteAuthoredPlaces();
        // The camera keeps the distance to the board it was given: a carried piece floats at a
        // fixed depth in front of it, which must stay well above the board.
        const orbisk::Transform& t = camera->GetTransform();
        if (t.Forward().y < -1e-3f) distance_ = -t.Position().y / t.Forward().y;
    }
    fitted_ = true;
    space_ = FindSpace();
    // The fit is bound by the width while the board is wider than the space (for its height):
    // the widest spacing that is still bound by the width fills the space both ways.
    const auto boundByWidth = [this](float spacing) {
        const ScreenBox box = FrameCamera(spacing, space_);
        return box.Width() / space_.width >= box.Height() / space_.height;
    };
    float spacing = minLineSpacing;
    if (maxLineSpacing > minLineSpacing && boundByWidth(minLineSpacing)) {
        if (boundByWidth(maxLineSpacing)) {
            spacing = maxLineSpacing;
        } else {
            float low = minLineSpacing, high = maxLineSpacing;
            for (int step = 0; step < kSpacingSteps; ++step) {
                const float mid = (low + high) * 0.5f;
                (boundByWidth(mid) ? low : high) = mid;
            }
            spacing = low;
        }
    }
    spacing_ = spacing;
    FrameCamera(spacing, space_);
    PlaceLines(spacing);
}
