#include "interaction/objAmmo.h"

#include "platform/core/TypeRegistry.h"

namespace hw {
using ward::objAmmo;
HW_REGISTER_COMPONENT(objAmmo) {
    t.Field("_AmmunitionAmount", &objAmmo::_AmmunitionAmount);
}
}  // namespace hw
