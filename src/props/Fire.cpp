/*
 * Feeds the game time through FireCycle and scales the light's original colour by the result; both
 * switch times live here and are passed by reference so the cycle can reschedule them.
 */
#include "props/Fire.h"

#include "platform/core/TypeRegistry.h"
#include "props/FireCycle.h"

namespace ward {

void Fire::Start() {
    FireCycle::Begin(timePassed, calmTime, intenseTime, changeFireOn, stopChangeFireOn);
}

void Fire::Update() {
    timePassed = GameTime();
    ApplyFactor(UpdateLightSource());
}

float Fire::UpdateLightSource() {
    return FireCycle::Factor(timePassed, 0.03f, 0.07f, calmTime, intenseTime, changeFireOn,
                             stopChangeFireOn);
}

HW_REGISTER_COMPONENT(Fire) {
    t.Field("calmTime", &Fire::calmTime);
    t.Field("intenseTime", &Fire::intenseTime);
}

}  // namespace ward
