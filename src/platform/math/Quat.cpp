/*
 * Converts between quaternions, Euler angles, axis rotations and direction pairs, and rotates and
 * blends with them. Degrees are the unit at the interface, radians inside the trigonometry. The
 * formulas rely on unit length, so FromTo and Slerp normalise what they build.
 */
#include "platform/math/Quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbisk {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    // fmod keeps the sign, so -90 becomes 270. A tiny negative angle can round to exactly 360
    // here, which the last line turns into 0.
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}
} // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = Normalized(axis);
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
    Quat qx = AngleAxis(d.x, {1, 0, 0});
    Quat qy = AngleAxis(d.y, {0, 1, 0});
    Quat qz = AngleAxis(d.z, {0, 0, 1});
    // The rightmost factor acts first: Z, then X, then Y. ToEuler depends on this order.
    return qy * qx * qz;
}

Quat Quat::FromTo(Vec3 from, Vec3 to) {
    const Vec3 a = Normalized(from);
    const Vec3 b = Normalized(to);
    const float d = Dot(a, b);
    // Near 180 degrees both the cross product and 1 + d vanish, leaving nothing to normalise
    // below.
    if (d < -0.999999f) {
        // Opposite directions: any axis at right angles will do.
        Vec3 axis = Cross({1, 0, 0}, a);
        // `a` lies along the x axis, so the first cross product is zero; the y axis cannot be
        // parallel too.
        if (Length(axis) < 1e-6f) axis = Cross({0, 1, 0}, a);
        return AngleAxis(180.0f, axis);
    }
    const Vec3 c = Cross(a, b);
    // This is the half-angle quaternion before normalising. Turning x to y gives (0, 0, 1, 1),
    // which is 90 degrees about z. A zero input gives the identity.
    Quat q{c.x, c.y, c.z, 1.0f + d};
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

Vec3 Quat::ToEuler() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin returns NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ax, ay, az;
    // With X near 90 or -90 degrees, Y and Z turn about the same axis, so the whole turn goes to Y
    // and Z is set to 0.
    if (std::fabs(sinX) > 0.9999f) {
        ax = std::copysign(90.0f, sinX);
        ay = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg;
        az = 0;
    } else {
        ax = std::asin(sinX) * kRadToDeg;
        ay = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        az = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {WrapDegrees(ax), WrapDegrees(ay), WrapDegrees(az)};
}

Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    // Expands q * v * conjugate(q) into two cross products; valid for unit quaternions only.
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
}

Quat Slerp(Quat a, Quat b, float t) {
    float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one picks the shorter arc.
    if (cosom < 0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0, s1;
    // For nearly equal rotations sin(omega) approaches zero, so linear weights replace the
    // division.
    if (cosom > 0.9995f) {
        s0 = 1 - t;
        s1 = t;
    } else {
        float omega = std::acos(cosom);
        float sinom = std::sin(omega);
        s0 = std::sin((1 - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    }
    Quat r{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w};
    float len = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    return {r.x / len, r.y / len, r.z / len, r.w / len};
}

float AngleBetween(Quat a, Quat b) {
    // The absolute value makes q and -q count as equal, and min keeps acos within its domain.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

} // namespace orbisk
