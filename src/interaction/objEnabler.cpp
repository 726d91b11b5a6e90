/*
 * Swaps one object for another on a use command: this one is hidden and stops colliding, the
 * target is activated, and a routine destroys this one once its sound has ended. The target is
 * settled at the start, and the command still works without one, only activating nothing.
 */
#include "interaction/objEnabler.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace ward {

void objEnabler::Start() {
    myRen = GetComponent<hw::Renderer>();
    myCol = GetComponent<hw::Collider>();
    audSource = GetComponent<hw::AudioSource>();
    if (!myRen || !myCol) {
        hw::Log::Info("Renderer or Collider is missing on Item!");
        // Destroys only this component; the object itself stays in the level.
        world().Destroy(*this);
        return;
    }
    if (!goToEnable && !sceneobjectName.empty()) goToEnable = FindTarget();
    if (!goToEnable) hw::Log::Diag("objEnabler: nothing to enable on " + gameObject().path());
}

// The target usually waits inactive, which a plain find by name would not see.
hw::GameObject* objEnabler::FindTarget() const {
    hw::GameObject* found = nullptr;
    world().ForEachObject(
        [&](hw::GameObject& go) {
            // The walk visits every object, so the check on found keeps the first match from being
            // replaced by later ones with the same name.
            if (!found && go.name() == sceneobjectName) found = &go;
        },
        true);
    return found;
}

void objEnabler::Action() {
    if (pickupSound && audSource) audSource->PlayOneShot(pickupSound);
    if (myRen) myRen->SetEnabled(false);
    if (myCol) myCol->SetEnabled(false);
    if (goToEnable) goToEnable->SetActive(true);
    StartRoutine(DestroyWhenQuiet());
}

hw::Routine objEnabler::DestroyWhenQuiet() {
    if (pickupSound) {
        // The source sits on this object, so destroying it early would cut the sound off. It is
        // polled every second frame; without a pickup sound the object goes at once.
        while (audSource && audSource->isPlaying()) {
            co_await hw::NextFrame();
            co_await hw::NextFrame();
        }
    }
    world().Destroy(gameObject());
}

HW_REGISTER_COMPONENT(objEnabler) {
    t.Field("pickupSound", &objEnabler::pickupSound);
    t.Field("sceneobjectName", &objEnabler::sceneobjectName);
    t.Field("goToEnable", &objEnabler::goToEnable);
    t.Operation("Action", &objEnabler::Action);
}

}  // namespace ward
