#pragma once
#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace hw {

enum class LightKind { Point, Spot, Directional };

template <class E>
struct EnumNames;
template <>
struct EnumNames<LightKind> {
    static constexpr std::pair<LightKind, const char*> values[] = {
        {LightKind::Point, "point"},
        {LightKind::Spot, "spot"},
        {LightKind::Directional, "directional"}};
};

// A light at its object's position; spot and directional lights shine along its forward
// (+z) axis. Switching it off is `enabled`.
class Light : public Behaviour {
public:
    LightKind kind = LightKind::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;      // metres, point and spot
    float spotAngle = 30.0f;  // full cone angle, degrees
    // The full-strength middle of a spot's cone, degrees; towards `spotAngle` the light
    // fades smoothly. 0 or anything not below spotAngle: three quarters of spotAngle.
    float innerSpotAngle = 0.0f;
    // Baked into the level's light maps: changing it at run time shows no effect there.
    bool baked = false;
    // Spot and directional lights cast shadows where the graphics level has maps for them
    // (none at low; the most important spot and the strongest directional light at mid;
    // four spots at high). Point lights never do.
    bool shadows = true;
};

}  // namespace hw
