#pragma once
#include "platform/core/Behaviour.h"

namespace ward {

// The interaction controller under the player's camera.
class Interactions : public hw::Behaviour {
public:
    // 0 developer, 1 touchscreen, 2 viewer VR (gaze), 3 viewer VR with tap, 4 VR with
    // gamepad, 5 headset; written by the player's input-mode set-up.
    int InputMode = 0;
};

}  // namespace ward
