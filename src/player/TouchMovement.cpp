#include "player/TouchMovement.h"

#include "platform/core/TypeRegistry.h"

namespace hw {
using ward::TouchMovement;
HW_REGISTER_COMPONENT(TouchMovement) {}
}  // namespace hw
