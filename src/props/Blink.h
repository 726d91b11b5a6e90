#pragma once
#include "props/LightBehavior.h"

namespace ward {

// Switches between full and `minimumValue` every `timeBetween` s.
class Blink : public LightBehavior {
public:
    float minimumValue = 0;
    float timeBetween = 1;
    bool startBright = true;

    void Start() override;
    void Update() override;
    float UpdateLightSource();

private:
    float changeLight = 0;
};

}  // namespace ward
