#pragma once
#include "props/LightBehavior.h"

namespace ward {

// A lamp that stutters wildly in the first tenth of every second, then settles full or dim
// until the next second.
class HorrorFlicker : public LightBehavior {
public:
    float minimumValue = 0.6f;

    void Start() override;
    void Update() override;
    float UpdateLightSource();

private:
    bool change = false;
};

}  // namespace ward
