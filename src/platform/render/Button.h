#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"

namespace hw {

// A clickable element on an overlay canvas: pressed and released over it with the pointer
// (CanvasSystem), it calls `onClick`. Its rectangle catches the pointer even without an
// image; a button that is not `interactable` still covers what lies below it. On an object
// with a collider outside any canvas it is a button in the world, clicked by whatever ray
// the game points at it.
class Button : public Behaviour {
public:
    EventList onClick;
    bool interactable = true;

    // Calls `onClick` if the button is interactable, enabled and on an active object.
    void Click();
    bool clickable() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace hw
