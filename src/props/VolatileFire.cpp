/*
 * Leaves the timing to FireCycle: Start sets up the timetable in this object's fields, and each
 * Update asks for the current factor and applies it to the light.
 */
#include "props/VolatileFire.h"

#include "platform/core/TypeRegistry.h"
#include "props/FireCycle.h"

namespace ward {

void VolatileFire::Start() {
    FireCycle::Begin(timePassed, calmTime, intenseTime, changeFireOn, stopChangeFireOn);
}

void VolatileFire::Update() {
    // Stored first, because UpdateLightSource reads timePassed.
    timePassed = GameTime();
    ApplyFactor(UpdateLightSource());
}

float VolatileFire::UpdateLightSource() {
    return FireCycle::Factor(timePassed, 0.05f, 0.08f, calmTime, intenseTime, changeFireOn,
                             stopChangeFireOn);
}

HW_REGISTER_COMPONENT(VolatileFire) {
    t.Field("calmTime", &VolatileFire::calmTime);
    t.Field("intenseTime", &VolatileFire::intenseTime);
}

}  // namespace ward
