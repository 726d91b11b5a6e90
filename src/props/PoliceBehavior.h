#pragma once
#include "platform/math/Vector3.h"
#include "props/LightBehavior.h"

namespace ward {

// A police car's lights: every `timeBetween` s the light swaps colour and jumps
// `distanceBetween` along its local x and back; optionally pulsing in between.
class PoliceBehavior : public LightBehavior {
public:
    float timeBetween = 0.7f;
    hw::Color secondColor{0, 0, 1, 1};
    float distanceBetween = 1;
    bool blink = false;
    float blinkFrequency = 45;

    void Start() override;
    void Update() override;
    void UpdateLightSourceBlink();
    void UpdateLightSourcePattern();

private:
    float changeOn = 0;
    hw::Vector3 originalPosition;
    hw::Vector3 secondPosition;
    bool isOriginalColor = true;
};

}  // namespace ward
