/*
 * Turns the object in Update by its rate times the frame's delta, so the speed does not depend on
 * frame rate.
 */
#include "platform/core/Spin.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(Spin) {
    t.Field("degreesPerSecond", &Spin::degreesPerSecond);
    t.Operation("Reverse", &Spin::Reverse);
}

void Spin::Update() {
    transform().Rotate(degreesPerSecond * Time::deltaTime());
}

}  // namespace hw
