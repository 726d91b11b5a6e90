#pragma once
#include <cmath>

namespace hw {

// Scalar helpers in the engine's conventions: degrees at the interface, factors clamped,
// rounding to nearest with halves to even.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.17549435e-38f;
    static constexpr float Infinity = INFINITY;

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v);
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    // Shortest signed difference from `current` to `target`, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float LerpAngle(float a, float b, float t);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float deltaTime, float maxSpeed = INFINITY);
    static float SmoothStep(float from, float to, float t);
    // Halves go to the even neighbour: Round(2.5) == 2, Round(3.5) == 4.
    static float Round(float v) { return std::nearbyint(v); }
    static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    static bool Approximately(float a, float b);
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    // Smooth 2D noise in [0, 1], used for flickering lights and camera shakes.
    static float PerlinNoise(float x, float y);
    // The sRGB transfer curve: colours are authored in gamma space, lit in linear space.
    static float LinearToGammaSpace(float linear);
    static float GammaToLinearSpace(float gamma);
};

}  // namespace hw
