#include "interaction/objTeleporter.h"

#include "platform/core/TypeRegistry.h"

namespace hw {
using ward::objTeleporter;
HW_REGISTER_COMPONENT(objTeleporter) {
    t.Field("targetPosition", &objTeleporter::targetPosition);
    t.Field("modifyYPosition", &objTeleporter::modifyYPosition);
}
}  // namespace hw
