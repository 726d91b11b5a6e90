/*
 * Each frame, copies a changed look from the input snapshot to the main camera's local rotation.
 */
#include "platform/render/ViewLook.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

namespace hw {

HW_EAGER_MODULE(ViewLook);

void ViewLook::BeginFrame() {
    const InputSnapshot& s = world().Module<InputSystem>().snapshot();
    if (!s.lookSet || (applied_ && s.lookPitch == pitch_ && s.lookHeading == heading_)) return;
    Camera* camera = Camera::main();
    if (!camera) return;  // kept for when there is one
    camera->transform().SetLocalRotation(Quaternion::Euler(s.lookPitch, s.lookHeading, 0));
    // Remembered only after a camera took the look, so an unapplied one is tried again next frame.
    applied_ = true;
    pitch_ = s.lookPitch;
    heading_ = s.lookHeading;
}

}  // namespace hw
