#pragma once
#include "platform/core/Behaviour.h"

namespace ward {

// Sits on the head in developer mode, where the view is turned with the mouse: while it is
// enabled it asks the front end for the pointer.
class EditorMouseLook : public hw::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ward
