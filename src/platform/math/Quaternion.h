#pragma once
#include "platform/math/Vector3.h"

namespace hw {

// Unit quaternion. Euler angles (degrees) apply z, then x, then y: rotation = Y * X * Z;
// x is the pitch (positive looks down), y the heading (90 faces +x).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(float ex, float ey, float ez);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    // Normalised linear interpolation along the shorter arc.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
    static float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two orientations, [0, 180].
    static float Angle(Quaternion a, Quaternion b);

    // Each angle read back in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;

    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    // Same orientation (q and -q included).
    bool operator==(Quaternion o) const {
        return Dot(*this, o) > 1.0f - 1e-6f || Dot(*this, o) < -1.0f + 1e-6f;
    }
};

}  // namespace hw
