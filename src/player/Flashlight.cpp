/*
 * Sets the intensity of the light on the same object. The WaitForBlink routine opens and closes
 * flicker bursts through BlinkOn, and Update picks random levels while that flag is set. TurnOn
 * starts the routine and TurnOff ends it.
 */
#include "player/Flashlight.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Light.h"

namespace ward {

void Flashlight::Start() {
    light_ = GetComponent<hw::Light>();
    // Must be read before TurnOn, which writes this value back to the light as the steady level.
    origInt = light_ ? light_->intensity : 0;
    TurnOn();
}

void Flashlight::Update() {
    if (!BlinkOn) return;
    pauseTime -= hw::Time::deltaTime();
    if (pauseTime > 0) return;
    // With a hold of 0.05 s and 0.02 s frames, the next level comes on the third frame.
    pauseTime = hw::Random::Range(MinTime, MaxTime);
    SetIntensity(hw::Random::Range(MinIntensity, MaxIntensity));
}

void Flashlight::SetIntensity(float value) {
    if (light_) light_->intensity = value;
}

void Flashlight::TurnOn() {
    active = true;
    StartRoutine(WaitForBlink());
    SetIntensity(origInt);
}

void Flashlight::TurnOff() {
    BlinkOn = false;
    active = false;
    // Without this the routine could set BlinkOn or restore the intensity on a light that is off.
    StopAllRoutines();
    SetIntensity(0);
}

void Flashlight::Switch() {
    if (active)
        TurnOff();
    else
        TurnOn();
}

void Flashlight::resetIntensity() {
    SetIntensity(origInt);
}

hw::Routine Flashlight::WaitForBlink() {
    // Tested between bursts, so clearing RandomFlicker lets a pause and burst already begun run
    // out.
    while (RandomFlicker) {
        co_await hw::Wait(hw::Random::Range(10, 120));
        BlinkOn = true;
        co_await hw::Wait(hw::Random::Range(0, 5));
        BlinkOn = false;
        // Update leaves the light at a random level, so the steady one is put back.
        SetIntensity(origInt);
    }
}

HW_REGISTER_COMPONENT(Flashlight) {
    t.Field("MinTime", &Flashlight::MinTime);
    t.Field("MaxTime", &Flashlight::MaxTime);
    t.Field("MinIntensity", &Flashlight::MinIntensity);
    t.Field("MaxIntensity", &Flashlight::MaxIntensity);
    t.Field("BlinkOn", &Flashlight::BlinkOn);
    t.Field("RandomFlicker", &Flashlight::RandomFlicker);
    t.Operation("TurnOn", &Flashlight::TurnOn);
    t.Operation("TurnOff", &Flashlight::TurnOff);
    t.Operation("Switch", &Flashlight::Switch);
    t.Operation("resetIntensity", &Flashlight::resetIntensity);
}

}  // namespace ward
