#pragma once
#include "platform/core/Behaviour.h"

namespace ward {

// Gaze locomotion of the phone-in-viewer VR modes: tilting the head down walks forward.
class VRMovement : public hw::Behaviour {
public:
    bool UseTouchButton = false;  // when true the gaze angle does not start or stop walking
};

}  // namespace ward
