/*
 * Builds quaternions from axis and Euler angles, blends and compares them, and reads the angles
 * back. Euler multiplies in the order y, x, z, and the formulas in eulerAngles and eulerZ hold for
 * that order alone, so a change to the product has to be made in all three. The two readers also
 * need the same sinx threshold, or their z values would part near it.
 */
#include "engine/Math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/Math/Mathf.h"

namespace Engine {

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f)
        r += 360.0f;
    // Adding 360 to a tiny negative remainder such as -1e-9 rounds to exactly 360, which this
    // brings back to 0.
    if (r >= 360.0f)
        r -= 360.0f;
    return r;
}
}  // namespace

Quaternion Quaternion::AngleAxis(float deg, const Vector3& axis) {
    // The axis may be of any length above the cut-off in Vector3::normalized.
    Vector3 n = axis.normalized();
    float half = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
    Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
    Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
    return qy * qx * qz;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    Quaternion b = bIn;
    float cosom = Dot(a, b);
    // A quaternion and its negation are the same rotation, so flipping b changes the path but not
    // the end point.
    if (cosom < 0.0f) {  // take the short way round
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0, s1;
    // For nearly equal rotations sinom goes to zero and the divisions would break down, so the
    // weights become linear; the final normalisation absorbs the small error in length.
    if (1.0f - cosom > 1e-6f) {
        float omega = std::acos(std::min(cosom, 1.0f));
        float sinom = std::sin(omega);
        s0 = std::sin((1.0f - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    } else {
        s0 = 1.0f - t;
        s1 = t;
    }
    return Quaternion{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}
        .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // fabs makes q and -q count as equal, and the cap keeps acos in its domain after rounding.
    // Rotations 90 degrees apart have a dot of about 0.707, so acos gives 45 degrees, doubled to
    // 90.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): rotation order z, x, y.
    Quaternion q = normalized();
    float sinx = 2.0f * (q.w * q.x - q.y * q.z);
    sinx = std::clamp(sinx, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.8 degrees of x = 90 or -90 the y and z turns share an axis and can't be told
    // apart. The whole turn goes to y: Euler(90, 30, 10) reads back as (90, 20, 0).
    if (std::fabs(sinx) > 0.9999f) {
        ex = std::copysign(90.0f, sinx);
        ey = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
             Mathf::Rad2Deg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinx) * Mathf::Rad2Deg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
             Mathf::Rad2Deg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
             Mathf::Rad2Deg;
    }
    // asin gives -90 to 90, so a tilt of -30 leaves here as 330.
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

float Quaternion::eulerZ() const {
    // eulerAngles().z without the two other angles' arc functions: the same sums and the
    // same branch, so the same float.
    Quaternion q = normalized();
    float sinx = 2.0f * (q.w * q.x - q.y * q.z);
    sinx = std::clamp(sinx, -1.0f, 1.0f);
    if (std::fabs(sinx) > 0.9999f)
        return Wrap360(0.0f);
    return Wrap360(std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
                   Mathf::Rad2Deg);
}

}  // namespace Engine
