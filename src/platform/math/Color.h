/*
 * A four-channel float colour whose arithmetic treats alpha like the other channels and clamps
 * nothing, so sums may pass 1.
 */
#pragma once

namespace hw {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color Lerp(Color a, Color b, float t);

    // Alpha scales too: white() * 0.5f is (0.5, 0.5, 0.5, 0.5).
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Exact, with no tolerance.
    bool operator==(const Color& o) const = default;
};

}  // namespace hw
