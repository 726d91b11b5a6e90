#pragma once
#include "props/LightBehavior.h"

namespace ward {

// A torch's quick waver: 5 % four times a second.
class Torch : public LightBehavior {
public:
    void Update() override;
    float UpdateLightSource() const;
};

}  // namespace ward
