#include "interaction/Interactions.h"

#include "platform/core/TypeRegistry.h"

namespace hw {
using ward::Interactions;
HW_REGISTER_COMPONENT(Interactions) {
    t.Field("InputMode", &Interactions::InputMode);
}
}  // namespace hw
