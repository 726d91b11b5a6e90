#include "player/TouchMovement.h"

#include "platform/core/TypeRegistry.h"

namespace ward {

HW_REGISTER_COMPONENT(TouchMovement) {}

}  // namespace ward
