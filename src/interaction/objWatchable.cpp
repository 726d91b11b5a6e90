/*
 * Registers the rotateOnPickup flag as a field, without any operation.
 */
#include "interaction/objWatchable.h"

#include "platform/core/TypeRegistry.h"

namespace ward {

HW_REGISTER_COMPONENT(objWatchable) {
    t.Field("rotateOnPickup", &objWatchable::rotateOnPickup);
}

}  // namespace ward
