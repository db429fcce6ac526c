#pragma once
// Column-major 4x4 matrix for affine transforms and projections.

#include "platform/Assert.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace orbisk {

/// A 4x4 matrix, column-major (m[column * 4 + row]), as OpenGL expects.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    /// Translation * rotation * scale.
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);

    float& At(int row, int col) {
        ORBISK_ASSERT(row >= 0 && row < 4 && col >= 0 && col < 4, "matrix element outside 4x4");
        return m[col * 4 + row];
    }
    float At(int row, int col) const {
        ORBISK_ASSERT(row >= 0 && row < 4 && col >= 0 && col < 4, "matrix element outside 4x4");
        return m[col * 4 + row];
    }

    Mat4 operator*(const Mat4& o) const;
    /// Transforms a point (w = 1).
    Vec3 MultiplyPoint(Vec3 p) const;
    /// Transforms a direction (w = 0).
    Vec3 MultiplyVector(Vec3 v) const;
    /// Inverse of an affine matrix (last row 0 0 0 1).
    Mat4 AffineInverse() const;
};

} // namespace orbisk
