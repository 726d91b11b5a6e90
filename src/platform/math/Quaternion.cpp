/*
 * Builds, combines, blends and reads back rotations held as quaternions. Degrees come in and go
 * out, with radians used only inside. Since q and -q are the same rotation, the blends and Angle
 * use the sign or size of the dot product to take the shorter way. The blends renormalise their
 * result but the product does not, so a long chain of products can drift from unit length and
 * needs normalized().
 */
#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace hw {

namespace {
// fmod keeps the sign, so negatives get a turn added. For a tiny one such as -1e-9 that sum rounds
// to 360 itself, which the last test folds to 0.
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}
}  // namespace

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) *
           AngleAxis(ez, Vector3::forward());
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    // A quaternion holds half the angle: 90 degrees about up gives y and w of about 0.707.
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    // With forward along up there is no sideways direction to find, so up is ignored and the
    // shortest turn is used.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
    r.Normalize();
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    // The branches pick a component that is well away from zero, because the others are divided by
    // it. Facing straight back with the default up, the diagonal is (-1, 1, -1) and the trace -1,
    // so y is chosen: s = 4 and y = 1.
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    // For opposite directions both the cross product and 1 + d vanish. Any perpendicular axis
    // serves for the half turn; up replaces right when a lies along right.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The parts are proportional to sin and 1 + cos of the full angle, and normalising turns them
    // into the half-angle form. At a right angle both have length 1 and become 0.707.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // Negating b keeps its rotation but moves it to a's side, so the blend does not go the long
    // way round.
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Close together, sin(theta) nears zero and the divisions below lose precision, while the
    // straight blend is almost the same.
    if (d > 0.9995f) return Lerp(a, b, t);
    float theta = std::acos(std::min(d, 1.0f));
    float sa = std::sin((1.0f - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return Quaternion{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb,
                      a.w * sa + b.w * sb}
        .normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q alike, and the cap keeps rounding from pushing acos out
    // of its domain.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // Nearly equal rotations give exactly 0, which RotateTowards tests before it divides by the
    // angle.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // A limit of 30 degrees on a 90 degree gap gives t = 1/3; the cap at 1 prevents overshoot.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix entries needed for Y * X * Z.
    float r02 = 2.0f * (x * z + w * y);
    float r22 = 1.0f - 2.0f * (x * x + y * y);
    float r10 = 2.0f * (x * y + w * z);
    float r11 = 1.0f - 2.0f * (x * x + z * z);
    float r12 = 2.0f * (y * z - w * x);
    float sx = Mathf::Clamp(-r12, -1.0f, 1.0f);
    // atan2 keeps the pitch exact near straight up/down, where asin loses digits.
    float ex = std::atan2(-r12, std::sqrt(r10 * r10 + r11 * r11));
    float ey, ez;
    // sx is the sine of the pitch. Near 1 or -1 the terms for heading and roll shrink towards
    // zero, and their arctangents would follow rounding noise.
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Looking straight up or down: fold the roll into the heading.
        float r00 = 1.0f - 2.0f * (y * y + z * z);
        float r20 = 2.0f * (x * z - w * y);
        ey = std::atan2(-r20, r00);
        ez = 0.0f;
    }
    // A pitch of -10 therefore reads back as 350; callers that limit pitch must allow for this.
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg),
            Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

// The right operand is applied first, so swapping the two generally changes the result.
Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    // Equivalent to q * v * Inverse(q) with less work, but only for a unit quaternion.
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

}  // namespace hw
