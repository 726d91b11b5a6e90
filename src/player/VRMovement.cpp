#include "player/VRMovement.h"

#include "platform/core/TypeRegistry.h"

namespace hw {
using ward::VRMovement;
HW_REGISTER_COMPONENT(VRMovement) {
    t.Field("UseTouchButton", &VRMovement::UseTouchButton);
}
}  // namespace hw
