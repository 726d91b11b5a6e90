#pragma once
#include "props/LightBehavior.h"

namespace ward {

// Lightning seen through a window: dark, then 0.4 s of one to three quick pulses every
// `timeBetween` s.
class ThunderWindow : public LightBehavior {
public:
    float timeBetween = 12;

    void Start() override;
    void Update() override;
    float UpdateLightSource();

private:
    float nextThunder = 0;  // game time
    float flashTime = 0;
    float stopThunder = 0;
    int minFlashes = 0;
    int maxFlashes = 0;
    float randomValue = 0;  // this flash's pulse rate
    float amplitude = 0;
    bool makeRandom = false;
};

}  // namespace ward
