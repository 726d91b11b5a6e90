#pragma once
#include "platform/core/Behaviour.h"

namespace ward {

// A developer's aid: while any key is held, logs the characters typed this frame.
class DebugInputKey : public hw::Behaviour {
public:
    void Update() override;
};

}  // namespace ward
