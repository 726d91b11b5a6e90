#pragma once
#include "platform/core/Behaviour.h"

namespace ward {

// Marks the head in developer mode, where the view is turned with the mouse.
class EditorMouseLook : public hw::Behaviour {};

}  // namespace ward
