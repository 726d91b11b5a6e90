#pragma once
#include "props/LightBehavior.h"

namespace ward {

// A fire that flares: like `Fire` with a deeper flicker in both spells.
class VolatileFire : public LightBehavior {
public:
    int calmTime = 5;     // seconds
    int intenseTime = 3;  // seconds

    void Start() override;
    void Update() override;
    float UpdateLightSource();

private:
    float changeFireOn = 0;
    float stopChangeFireOn = 0;
};

}  // namespace ward
