#include "player/ControllerMovement.h"

#include "platform/core/TypeRegistry.h"

namespace ward {

HW_REGISTER_COMPONENT(ControllerMovement) {
    ControllerMapping::Describe(t);
    t.Field("useAxis", &ControllerMovement::useAxis);
}

}  // namespace ward
