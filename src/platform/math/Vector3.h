/*
 * A plain value type of three floats that supplies the arithmetic for positions, directions and
 * velocities. Small operations are inline here and the longer ones are built from them in the
 * source file. Arguments are passed by value and results are returned as new vectors, so apart
 * from Normalize and the compound assignments nothing modifies its operand. Equality is
 * approximate, which makes it unsuitable for telling very small movements apart.
 */
#pragma once
#include <cmath>

namespace hw {

// Left-handed, y up, z forward, metres.
struct Vector3 {
    // A default vector is zero, never uninitialized.
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Avoids the square root; compare it with a squared limit, such as 1e-12 for a length of 1e-6.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const;
    // A vector too short to normalize becomes zero, so the result isn't guaranteed to have length
    // 1.
    void Normalize() { *this = normalized(); }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: right cross up is forward, up cross right is back.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    // A t outside [0, 1] extrapolates: from x = 0 to x = 10, t = 1.5 gives 15.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Rotates the direction and interpolates the length.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians,
                                 float maxMagnitudeDelta);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    // `onNormal` needn't have unit length, since the result is divided by its squared length; a
    // near-zero one gives zero.
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    static Vector3 Reflect(Vector3 dir, Vector3 normal);
    // Unsigned angle in degrees, [0, 180].
    static float Angle(Vector3 from, Vector3 to);
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    static Vector3 Min(Vector3 a, Vector3 b);
    static Vector3 Max(Vector3 a, Vector3 b);

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Zero isn't checked for: dividing by it yields infinities or NaN, so callers test the length
    // first.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    // Equal within 1e-5 per unit of distance, like the engine the game was written for.
    bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
};

inline constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

}  // namespace hw
