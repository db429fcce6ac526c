#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orbisk {
namespace {

// The game scene's camera: above and behind the board, tilted down.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& obj = engine.GetScene().CreateObject("Main Camera");
        camera = &obj.AddComponent<Camera>();
        camera->isMain = true;
        obj.GetTransform().SetPosition({0, 12, -6});
        obj.GetTransform().SetRotation(Quat::Euler({62, 0, 0}));
    }
    Engine engine;
    Camera* camera = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraTest, WorldToScreenToRayComesBackToTheSamePoint) {
    const Vec3 points[] = {{0, 0, 0}, {2, 0, 1}, {-3, 1, 4}, {1.5f, -0.5f, -2}, {0, 0, 8}, {-4, 0.3f, 0.5f}};
    for (Screen size : {Screen{}, [] {
                            Screen s;
                            s.SetSize(1080, 1920);
                            return s;
                        }()}) {
        engine.GetScreen() = size;
        for (Vec3 p : points) {
            SCOPED_TRACE(testing::Message()
                         << "point " << p.x << "," << p.y << "," << p.z << " screen " << size.Width());
            const Vec3 screen = camera->WorldToScreenPoint(p);
            ASSERT_GT(screen.z, 0) << "the point lies in front of the camera";
            ExpectNear(camera->ScreenToWorldPoint({screen.x, screen.y}, screen.z), p, 1e-3f);
            const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
            EXPECT_NEAR(Length(ray.direction), 1.0f, 1e-5f);
            // The point lies on the ray: its distance from the ray's line is zero.
            const Vec3 toPoint = p - ray.origin;
            const float along = Dot(toPoint, ray.direction);
            EXPECT_GT(along, 0);
            ExpectNear(ray.GetPoint(along), p, 1e-3f);
        }
    }
}

TEST_F(CameraTest, ScreenOriginIsTopLeftWithYDown) {
    const float w = static_cast<float>(camera->PixelWidth()), h = static_cast<float>(camera->PixelHeight());
    // Straight ahead lands in the centre.
    const Vec3 ahead = camera->ScreenToWorldPoint({w / 2, h / 2}, 10);
    ExpectNear(camera->WorldToScreenPoint(ahead), {w / 2, h / 2, 10}, 1e-3f);
    // World right is screen right; world up (and far, for this tilted camera) is towards the top.
    const Vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, centre.x);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, 3}).y, centre.y);
    // The ray through the top-left pixel goes left and (relative to the view) up.
    const Ray corner = camera->ScreenPointToRay({0, 0});
    const Ray middle = camera->ScreenPointToRay({w / 2, h / 2});
    EXPECT_LT(corner.direction.x, 0);
    EXPECT_GT(Dot(corner.direction, camera->GetTransform().Up()),
              Dot(middle.direction, camera->GetTransform().Up()));
    // The ray starts on the near plane.
    EXPECT_NEAR(Dot(middle.origin - camera->GetTransform().Position(), camera->GetTransform().Forward()),
                camera->nearClip, 1e-4f);
}

TEST_F(CameraTest, ProjectionAgreesWithWorldToScreen) {
    // The renderer draws with the matrices, game code converts with the functions: they must agree.
    const Mat4 vp = camera->ViewProjectionMatrix();
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{2, 1, 3}, Vec3{-1, 0, -1}}) {
        const float x = vp.At(0, 0) * p.x + vp.At(0, 1) * p.y + vp.At(0, 2) * p.z + vp.At(0, 3);
        const float y = vp.At(1, 0) * p.x + vp.At(1, 1) * p.y + vp.At(1, 2) * p.z + vp.At(1, 3);
        const float z = vp.At(2, 0) * p.x + vp.At(2, 1) * p.y + vp.At(2, 2) * p.z + vp.At(2, 3);
        const float w = vp.At(3, 0) * p.x + vp.At(3, 1) * p.y + vp.At(3, 2) * p.z + vp.At(3, 3);
        const Vec3 s = camera->WorldToScreenPoint(p);
        EXPECT_NEAR((x / w + 1) * 0.5f * static_cast<float>(camera->PixelWidth()), s.x, 1e-2f);
        EXPECT_NEAR((1 - y / w) * 0.5f * static_cast<float>(camera->PixelHeight()), s.y, 1e-2f);
        EXPECT_NEAR(w, s.z, 1e-4f) << "clip w is the distance in front of the camera";
        EXPECT_GT(z / w, -1.0f);
        EXPECT_LT(z / w, 1.0f);
    }
}

TEST_F(CameraTest, MainCameraIsTheFirstLiveOne) {
    SceneObject& other = engine.GetScene().CreateObject("Other");
    other.AddComponent<Camera>().isMain = true;
    EXPECT_EQ(Camera::Main(engine.GetScene()), camera);
    camera->Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(engine.GetScene()), other.GetComponent<Camera>());
}

} // namespace
} // namespace orbisk
