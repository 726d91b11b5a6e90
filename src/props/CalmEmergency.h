#pragma once
#include "props/LightBehavior.h"

namespace ward {

// An emergency lamp that dims to 40 % at the middle of every second.
class CalmEmergency : public LightBehavior {
public:
    void Update() override;
    float UpdateLightSource() const;
};

}  // namespace ward
