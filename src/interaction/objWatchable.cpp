#include "interaction/objWatchable.h"

#include "platform/core/TypeRegistry.h"

namespace hw {
using ward::objWatchable;
HW_REGISTER_COMPONENT(objWatchable) {
    t.Field("rotateOnPickup", &objWatchable::rotateOnPickup);
}
}  // namespace hw
