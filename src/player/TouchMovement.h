#pragma once
#include "platform/core/Behaviour.h"

namespace ward {

// Touchscreen locomotion: the on-screen joystick and run button.
class TouchMovement : public hw::Behaviour {};

}  // namespace ward
