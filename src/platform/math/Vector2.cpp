/*
 * Normalises, blends and shortens 2D vectors.
 */
#include "platform/math/Vector2.h"

#include "platform/math/Mathf.h"

namespace hw {

Vector2 Vector2::normalized() const {
    float m = magnitude();
    // Shorter vectors count as having no direction.
    return m > 1e-5f ? *this / m : zero();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    float m = v.magnitude();
    // Keeps the direction: (6, 8) limited to 5 becomes (3, 4).
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}

}  // namespace hw
