#include "player/OculusMovement.h"

#include "platform/core/TypeRegistry.h"

namespace ward {

HW_REGISTER_COMPONENT(OculusMovement) {}

}  // namespace ward
