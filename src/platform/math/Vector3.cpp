/*
 * Holds the longer vector operations: interpolation, stepping, projection and angles. Lengths are
 * tested before they are divided by, and a vector too short to have a direction takes a fallback
 * instead: a zero vector, a straight blend or an unchanged input. RotateTowards turns its radian
 * limit into a fraction for Slerp, which in turn relies on Lerp where rotation is ill-defined.
 */
#include "platform/math/Vector3.h"

#include <algorithm>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace hw {

Vector3 Vector3::normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.magnitude(), lb = b.magnitude();
    // A near-zero vector has no direction to rotate, so blend in a straight line.
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float dot = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
    float length = Mathf::LerpUnclamped(la, lb, t);
    // Within about 1.8 degrees the cross product is too short for a dependable axis, and a
    // renormalized straight blend is practically the same.
    if (dot > 0.9995f) return Lerp(na, nb, t).normalized() * length;
    Vector3 axis = Cross(na, nb);
    if (axis.sqrMagnitude() < 1e-12f) {
        // Opposite directions: any perpendicular axis will do.
        axis = Cross(na, std::fabs(na.x) < 0.9f ? right() : up());
    }
    float angle = std::acos(dot) * Mathf::Rad2Deg * t;
    return (Quaternion::AngleAxis(angle, axis) * na) * length;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    // Returning the target itself prevents overshoot and a division by zero.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadians,
                               float maxMagnitudeDelta) {
    float lc = current.magnitude(), lt = target.magnitude();
    if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
    float angle = std::acos(Mathf::Clamp(Dot(current / lc, target / lt), -1.0f, 1.0f));
    // With 1.57 rad between the directions and a limit of 0.5, t is about 0.32.
    float t = angle > 1e-6f ? std::min(1.0f, maxRadians / angle) : 1.0f;
    Vector3 dir = Slerp(current / lc, target / lt, t).normalized();
    return dir * Mathf::MoveTowards(lc, lt, maxMagnitudeDelta);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float m = v.magnitude();
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sq = onNormal.sqrMagnitude();
    if (sq < 1e-12f) return zero();
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}

// `normal` must have unit length: (1, -1, 0) off (0, 1, 0) gives (1, 1, 0).
Vector3 Vector3::Reflect(Vector3 dir, Vector3 normal) {
    return dir - normal * (2.0f * Dot(dir, normal));
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

// Positive when the cross product leans along `axis`: forward to right about up is +90.
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float angle = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

}  // namespace hw
