#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class Light;
}

namespace ward {

// Drives its light: steady on, off, and now and then a short burst of random flicker.
class Flashlight : public hw::Behaviour {
public:
    float MinTime = 0.03f;  // hold time of one flicker level, s
    float MaxTime = 0.1f;
    float MinIntensity = 0;
    float MaxIntensity = 2;
    bool BlinkOn = false;
    bool RandomFlicker = true;

    void Start() override;
    void Update() override;

    void TurnOn();
    void TurnOff();
    void Switch();
    void resetIntensity();

    bool isOn() const { return active; }
    float steadyIntensity() const { return origInt; }

private:
    hw::Routine WaitForBlink();
    void SetIntensity(float value);

    float pauseTime = 0;
    float origInt = 0;
    bool active = false;
    hw::Ref<hw::Light> light_;
};

}  // namespace ward
