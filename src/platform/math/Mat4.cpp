/*
 * Builds, chains, applies and inverts affine transforms on column vectors. Columns 0 to 2 carry
 * rotation and scale, column 3 the translation. TRS makes such a matrix, and AffineInverse undoes
 * one, relying on MultiplyVector for the translation.
 */
#include "platform/math/Mat4.h"

namespace orbisk {

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Each column takes one scale factor, so scale acts before rotation. The formulas need a unit
    // quaternion; the bottom row keeps its default 0 0 0 1.
    r.At(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    r.At(1, 0) = (2 * (xy + wz)) * s.x;
    r.At(2, 0) = (2 * (xz - wy)) * s.x;
    r.At(0, 1) = (2 * (xy - wz)) * s.y;
    r.At(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    r.At(2, 1) = (2 * (yz + wx)) * s.y;
    r.At(0, 2) = (2 * (xz + wy)) * s.z;
    r.At(1, 2) = (2 * (yz - wx)) * s.z;
    r.At(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            // Row times column: the product applies `o` first, then this matrix.
            for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, c);
            r.At(row, c) = sum;
        }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    // The bottom row is not read and nothing is divided by w.
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Mat4 Mat4::AffineInverse() const {
    // Invert the 3x3 part by cofactors, then the translation.
    float a = At(0, 0), b = At(0, 1), c = At(0, 2);
    float d = At(1, 0), e = At(1, 1), f = At(1, 2);
    float g = At(2, 0), h = At(2, 1), i = At(2, 2);
    // Cofactors of the first row serve twice: for the determinant and as the inverse's first
    // column.
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    Mat4 r;
    // A flattened 3x3 part, such as one with a zero scale, has no inverse; the result is then the
    // identity.
    if (det == 0) return r;
    float inv = 1.0f / det;
    r.At(0, 0) = A * inv;
    r.At(0, 1) = -(b * i - c * h) * inv;
    r.At(0, 2) = (b * f - c * e) * inv;
    r.At(1, 0) = B * inv;
    r.At(1, 1) = (a * i - c * g) * inv;
    r.At(1, 2) = -(a * f - c * d) * inv;
    r.At(2, 0) = C * inv;
    r.At(2, 1) = -(a * h - b * g) * inv;
    r.At(2, 2) = (a * e - b * d) * inv;
    Vec3 t{At(0, 3), At(1, 3), At(2, 3)};
    // The inverse must map the old translation to the origin. With scale 2 and translation x = 3,
    // the inverse has scale 0.5 and translation x = -1.5.
    Vec3 it = r.MultiplyVector(t);
    r.At(0, 3) = -it.x;
    r.At(1, 3) = -it.y;
    r.At(2, 3) = -it.z;
    return r;
}

} // namespace orbisk
