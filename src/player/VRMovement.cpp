#include "player/VRMovement.h"

#include "platform/core/TypeRegistry.h"

namespace ward {

HW_REGISTER_COMPONENT(VRMovement) {
    t.Field("UseTouchButton", &VRMovement::UseTouchButton);
}

}  // namespace ward
