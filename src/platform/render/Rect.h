#pragma once
#include "platform/math/Vector2.h"

namespace hw {

// An axis-aligned rectangle: `x`, `y` is its lower-left corner (y grows upwards).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Lower and left edges belong to the rectangle, upper and right ones do not, so a point
    // on the edge shared by two neighbours is inside exactly one of them.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    Rect Scaled(float s) const { return {x * s, y * s, width * s, height * s}; }
    bool operator==(const Rect& o) const = default;
};

}  // namespace hw
