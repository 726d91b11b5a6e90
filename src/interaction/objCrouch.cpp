/*
 * Registers both crouch places and their height flags by name; the component has no behaviour of
 * its own and only holds data.
 */
#include "interaction/objCrouch.h"

#include "platform/core/TypeRegistry.h"

namespace ward {

HW_REGISTER_COMPONENT(objCrouch) {
    t.Field("CrouchPosition", &objCrouch::CrouchPosition);
    t.Field("StandPosition", &objCrouch::StandPosition);
    t.Field("modifyYPositionForCrouch", &objCrouch::modifyYPositionForCrouch);
    t.Field("modifyYPositionForStand", &objCrouch::modifyYPositionForStand);
}

}  // namespace ward
