#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class Light;
}

namespace ward {

// A light that jumps to a random intensity after random pauses (with the defaults,
// nearly every frame).
class QT_LightBlink : public hw::Behaviour {
public:
    float MinTime = 0;
    float MaxTime = 0.005f;
    float MinIntensity = 0;
    float MaxIntensity = 4;
    bool BlinkOn = true;

    void Awake() override;
    void Update() override;

private:
    hw::Ref<hw::Light> light;
    float pauseTime = 0;  // seconds to the next change
};

}  // namespace ward
