/*
 * Checks, within small float tolerances, that an affine inverse takes a transformed point back to
 * its start and that Euler angles survive conversion to a quaternion and back.
 */
#include "platform/math/Mat4.h"

#include <gtest/gtest.h>

namespace orbisk {
namespace {

TEST(Mat4, AffineInverseUndoesRotationScaleAndTranslation) {
    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler({10, 20, 30}), {2, 3, 4});
    Vec3 p{0.5f, -1.0f, 7.0f};
    Vec3 back = m.AffineInverse().MultiplyPoint(m.MultiplyPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    EXPECT_NEAR(back.z, p.z, 1e-4);
}

TEST(Quat, EulerRoundTrips) {
    Vec3 e = Quat::Euler({10, 20, 30}).ToEuler();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
}

} // namespace
} // namespace orbisk
