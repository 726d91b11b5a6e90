/*
 * Passes changes of the enabled flag and routine calls on to the World's lifecycle and routine
 * runner, with this behaviour as the owner.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hw {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    // Setting the same value again returns here, so the lifecycle hears of real changes only.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    world().lifecycle().OnBehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return world().routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    world().routines().Stop(handle.state());
}

void Behaviour::StopAllRoutines() {
    world().routines().StopOwnedBy(*this);
}

}  // namespace hw
