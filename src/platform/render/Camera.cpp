/*
 * Finds the main camera and converts between world space, OpenGL clip space and screen pixels. The
 * matrices and the point conversions work out the projection separately from the same field of
 * view and aspect, so a change to one side has to be made on the other, or taps would no longer
 * match the picture. ViewDirection undoes the projection of WorldToScreenPoint, and both
 * screen-to-world conversions build on it.
 */
#include "platform/render/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace orbisk {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

} // namespace

Camera* Camera::Main(const Scene& scene) {
    std::vector<Camera*> scratch;
    return Main(scene, scratch);
}

Camera* Camera::Main(const Scene& scene, std::vector<Camera*>& scratch) {
    // Scanning the scene is cheap next to drawing, and keeps the scene free
    // of a cached pointer that could outlive its camera.
    scratch.clear();
    scene.FindComponents(scratch);
    for (Camera* c : scratch)
        if (c->isMain && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

int Camera::PixelWidth() const { return GetEngine().GetScreen().Width(); }

int Camera::PixelHeight() const { return GetEngine().GetScreen().Height(); }

float Camera::Aspect() const { return GetEngine().GetScreen().Aspect(); }

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Scale is fixed at one so that a scaled transform does not resize the view.
    Mat4 view = Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).AffineInverse();
    // Our cameras look along +Z; OpenGL's view space looks along -Z.
    for (int c = 0; c < 4; ++c) view.At(2, c) = -view.At(2, c);
    return view;
}

Mat4 Camera::ProjectionMatrix() const {
    const float f = 1.0f / std::tan(fieldOfView * kDegToRad * 0.5f);
    Mat4 p;
    p.At(0, 0) = f / Aspect();
    p.At(1, 1) = f;
    // These two terms send the near plane to depth -1 and the far plane to 1, after the division
    // by w.
    p.At(2, 2) = (farClip + nearClip) / (nearClip - farClip);
    p.At(2, 3) = 2.0f * farClip * nearClip / (nearClip - farClip);
    p.At(3, 2) = -1.0f;
    p.At(3, 3) = 0.0f;
    return p;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& t = GetTransform();
    Vec3 local = t.Rotation().Conjugate() * (world - t.Position());
    const float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
    // Points on the camera plane have no screen position; keep them finite.
    const float depth = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
    // Behind the camera the depth is negative, which mirrors x and y, so callers should check the
    // returned z first.
    const float ndcX = local.x / (depth * tanHalf * Aspect());
    const float ndcY = local.y / (depth * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(PixelWidth()),
            (1.0f - ndcY) * 0.5f * static_cast<float>(PixelHeight()), local.z};
}

Vec3 Camera::ViewDirection(Vec2 screen) const {
    const float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
    // On a screen 200 pixels wide, x = 150 gives 0.5, halfway from the centre to the right edge.
    const float ndcX = 2.0f * screen.x / static_cast<float>(PixelWidth()) - 1.0f;
    const float ndcY = 1.0f - 2.0f * screen.y / static_cast<float>(PixelHeight());
    return {ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1.0f};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen, float distance) const {
    const Transform& t = GetTransform();
    // The direction has z = 1, so `distance` counts along the forward axis, not along the line of
    // sight.
    return t.Position() + t.Rotation() * (ViewDirection(screen) * distance);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Transform& t = GetTransform();
    const Vec3 dir = ViewDirection(screen);
    // The origin uses the direction before it is normalised: only with z = 1 does nearClip land on
    // the near plane.
    return {t.Position() + t.Rotation() * (dir * nearClip), Normalized(t.Rotation() * dir)};
}

} // namespace orbisk
