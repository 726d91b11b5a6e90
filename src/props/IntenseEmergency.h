#pragma once
#include "props/LightBehavior.h"

namespace ward {

// An emergency lamp that goes dark at the middle of every second.
class IntenseEmergency : public LightBehavior {
public:
    void Update() override;
    float UpdateLightSource() const;
};

}  // namespace ward
