#pragma once
#include "props/LightBehavior.h"

namespace ward {

// A bad contact: each frame the lamp is either full or at `minimumValue`, full in about
// `flickerFrequency` frames of a hundred.
class Flicker : public LightBehavior {
public:
    float minimumValue = 0.5f;
    int flickerFrequency = 15;

    void Start() override;
    void Update() override;
    float UpdateLightSource();

private:
    int randomValue = 0;
};

}  // namespace ward
