#include "player/OculusMovement.h"

#include "platform/core/TypeRegistry.h"

namespace hw {
using ward::OculusMovement;
HW_REGISTER_COMPONENT(OculusMovement) {}
}  // namespace hw
