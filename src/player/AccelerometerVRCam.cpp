/*
 * Start stores the resting acceleration, and Update low-pass filters the offset from it and turns
 * that into a small roll step on the local rotation.
 */
#include "player/AccelerometerVRCam.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace ward {

void AccelerometerVRCam::Start() {
    initialAcceleration = hw::Input::acceleration();
    currentAcceleration = hw::Vector3::zero();
}

void AccelerometerVRCam::Update() {
    // The share of the gap closed this frame: with smooth 0.4 and a 0.02 s frame, 0.05. A smooth
    // of zero or less would divide badly, so it takes the new reading at once.
    const float t = smooth > 0 ? hw::Time::deltaTime() / smooth : 1.0f;
    currentAcceleration =
        hw::Vector3::Lerp(currentAcceleration, hw::Input::acceleration() - initialAcceleration, t);
    // At sensitivity 6 an offset of 0.1 gives 0.6, and beyond about 0.167 the limit of 1 holds.
    newRotation = hw::Mathf::Clamp(sensitivity * currentAcceleration.x, -1.0f, 1.0f);
    transform().SetLocalRotation(transform().localRotation() *
                                 hw::Quaternion::Euler(0, 0, -newRotation));
}

HW_REGISTER_COMPONENT(AccelerometerVRCam) {
    t.Field("smooth", &AccelerometerVRCam::smooth);
    t.Field("newRotation", &AccelerometerVRCam::newRotation);
    t.Field("sensitivity", &AccelerometerVRCam::sensitivity);
}

}  // namespace ward
