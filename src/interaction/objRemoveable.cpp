/*
 * Lets an object drop out of the level when it is used. Start checks for the two physics parts,
 * Action frees the body, and a timed routine switches the object off.
 */
#include "interaction/objRemoveable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ward {

namespace {
constexpr float kFallTime = 1.5f;
}

void objRemoveable::Start() {
    myCol = GetComponent<hw::Collider>();
    myRB = GetComponent<hw::Rigidbody>();
    if (!myCol || !myRB) {
        hw::Log::Info("Component is missing on Item!");
        world().Destroy(*this);
    }
}

void objRemoveable::Action() {
    // A kinematic body ignores gravity, so this has to be cleared for the object to fall.
    if (myRB) myRB->SetIsKinematic(false);
    if (myCol) myCol->SetEnabled(false);
    StartRoutine(Vanish());
}

hw::Routine objRemoveable::Vanish() {
    co_await hw::Wait(kFallTime);
    // Deactivated, not destroyed.
    gameObject().SetActive(false);
}

HW_REGISTER_COMPONENT(objRemoveable) {
    t.Operation("Action", &objRemoveable::Action);
}

}  // namespace ward
