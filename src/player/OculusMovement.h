#pragma once
#include "platform/core/Behaviour.h"

namespace ward {

// Headset locomotion: a finger on the touchpad walks, clicks on it turn or toggle running.
class OculusMovement : public hw::Behaviour {};

}  // namespace ward
