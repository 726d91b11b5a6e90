#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace hw {
class Light;
}

namespace ward {

// Base of the animated lights: the light on the same object and its colour at creation.
// No virtual operations: every member does its own frame and its own factor.
class LightBehavior : public hw::Behaviour {
public:
    hw::Light* ThisLight() const { return thisLight.get(); }
    hw::Color OriginalColor() const { return originalColor; }
    float TimePassed() const { return timePassed; }
    void SetTimePassed(float t) { timePassed = t; }
    float ChangeValue() const { return changeValue; }
    void SetChangeValue(float v) { changeValue = v; }

    void Awake() override;

protected:
    LightBehavior() = default;

    static float GameTime();
    // The game time's part past the whole second.
    static float FractionOfSecond();
    // changeValue := f and the light's colour := originalColor × f (every channel); factors
    // are not clamped.
    void ApplyFactor(float f);
    void SetLightColor(hw::Color c);
    // Black without a light.
    hw::Color LightColor() const;

    hw::Ref<hw::Light> thisLight;
    hw::Color originalColor;
    float timePassed = 0;
    float changeValue = 1;
};

}  // namespace ward
