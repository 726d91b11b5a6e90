/*
 * Writes a log entry every frame for as long as a key counts as held.
 */
#include "player/DebugInputKey.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"

namespace ward {

void DebugInputKey::Update() {
    if (hw::Input::anyKey()) hw::Log::Info(hw::Input::inputString());
}

HW_REGISTER_COMPONENT(DebugInputKey) {}

}  // namespace ward
