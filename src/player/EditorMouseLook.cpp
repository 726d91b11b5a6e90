#include "player/EditorMouseLook.h"

#include "platform/core/TypeRegistry.h"

namespace ward {

HW_REGISTER_COMPONENT(EditorMouseLook) {}

}  // namespace ward
