/*
 * Registers the cartridge count by name with the type registry.
 */
#include "interaction/objAmmo.h"

#include "platform/core/TypeRegistry.h"

namespace ward {

HW_REGISTER_COMPONENT(objAmmo) {
    t.Field("_AmmunitionAmount", &objAmmo::_AmmunitionAmount);
}

}  // namespace ward
