#pragma once
#include "props/Lerping.h"

namespace ward {

// Carries the light to `targetLocation` over `secondsBetween` s, then jumps back to start again.
class MoveOneWay : public Lerping {
public:
    hw::Ref<hw::GameObject> targetLocation;
    float secondsBetween = 1;

    void Start() override;
    void Update() override;
    void UpdateLightSource();
};

}  // namespace ward
