#include "player/ControllerMovement.h"

#include "platform/core/TypeRegistry.h"

namespace hw {
using ward::ControllerMovement;
HW_REGISTER_COMPONENT(ControllerMovement) {
    t.Field("xAxis", &ControllerMovement::xAxis);
    t.Field("yAxis", &ControllerMovement::yAxis);
    t.Field("xAxisInv", &ControllerMovement::xAxisInv);
    t.Field("yAxisInv", &ControllerMovement::yAxisInv);
    t.Field("btnFire1", &ControllerMovement::btnFire1);
    t.Field("btnFire2", &ControllerMovement::btnFire2);
    t.Field("btnUp", &ControllerMovement::btnUp);
    t.Field("btnDown", &ControllerMovement::btnDown);
    t.Field("btnLeft", &ControllerMovement::btnLeft);
    t.Field("btnRight", &ControllerMovement::btnRight);
    t.Field("useAxis", &ControllerMovement::useAxis);
}
}  // namespace hw
