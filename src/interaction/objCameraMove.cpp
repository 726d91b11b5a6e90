/*
 * Registers the camera target by name with the type registry.
 */
#include "interaction/objCameraMove.h"

#include "platform/core/TypeRegistry.h"

namespace ward {

HW_REGISTER_COMPONENT(objCameraMove) {
    t.Field("_CamTransform", &objCameraMove::_CamTransform);
}

}  // namespace ward
