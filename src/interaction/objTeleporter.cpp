/*
 * Registers the teleport target and its height switch as fields, with no operations.
 */
#include "interaction/objTeleporter.h"

#include "platform/core/TypeRegistry.h"

namespace ward {

HW_REGISTER_COMPONENT(objTeleporter) {
    t.Field("targetPosition", &objTeleporter::targetPosition);
    t.Field("modifyYPosition", &objTeleporter::modifyYPosition);
}

}  // namespace ward
