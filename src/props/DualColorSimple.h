#pragma once
#include "props/Lerping.h"

namespace ward {

// Blends the light to `secondColor` over `secondsBetween` s, then starts again from its own colour.
class DualColorSimple : public Lerping {
public:
    hw::Color secondColor{0, 1, 0, 1};
    float secondsBetween = 1;

    void Start() override;
    void Update() override;
    void UpdateLightSource();
};

}  // namespace ward
