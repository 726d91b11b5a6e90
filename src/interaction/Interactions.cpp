#include "interaction/Interactions.h"

#include "platform/core/TypeRegistry.h"

namespace ward {

HW_REGISTER_COMPONENT(Interactions) {
    t.Field("InputMode", &Interactions::InputMode);
}

}  // namespace ward
