#pragma once
#include "props/Lerping.h"

namespace ward {

// Carries the light to `targetLocation` and back, each way over `secondsBetween` s.
class MoveBetween : public Lerping {
public:
    hw::Ref<hw::GameObject> targetLocation;
    float secondsBetween = 1;

    void Start() override;
    void Update() override;
    void UpdateLightSource();
};

}  // namespace ward
