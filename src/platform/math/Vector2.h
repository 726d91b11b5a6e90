/*
 * A pair of floats for 2D positions and offsets, passed by value. The binary operators return new
 * vectors and the compound ones assign through them, so each formula stands in one place. Equality
 * has a tolerance, so a == b and b == c do not imply a == c.
 */
#pragma once
#include <cmath>

namespace hw {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root where lengths are only compared; the limit must then be squared too.
    float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const;
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Does not test s; normalized() checks the length before it divides.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    // Equal within 1e-5, as positions read back from transforms are compared.
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
};

// Lets the factor stand on the left as well.
inline constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

}  // namespace hw
