#include "player/EditorMouseLook.h"

#include "platform/core/TypeRegistry.h"

namespace hw {
using ward::EditorMouseLook;
HW_REGISTER_COMPONENT(EditorMouseLook) {}
}  // namespace hw
