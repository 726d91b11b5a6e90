#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ward {

class Interactions;

// A scene object that exists in one input mode only: before its first frame it
// deactivates itself unless the player's interaction controller runs in `_InputMode`.
// The level manager runs earlier in the frame order, so the mode is set by then.
class DependOnInputMode : public hw::Behaviour {
public:
    int _InputMode = 0;
    hw::Ref<Interactions> _Interactions;

    void Start() override;
    void Deactivate();
};

}  // namespace ward
