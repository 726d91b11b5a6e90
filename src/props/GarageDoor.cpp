/*
 * Turns an E key press in range into a toggle of the animator's open flag. That flag is the
 * class's only record of the door's state, so the key and the registered operations stay in step.
 */
#include "props/GarageDoor.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"

namespace ward {

void GarageDoor::Start() {
    anim = GetComponent<hw::Animator>();
}

void GarageDoor::Update() {
    if (!playerInRange || !hw::Input::GetKeyDown(hw::KeyCode::E)) return;
    // Plays on opening and closing alike, even when there is no animator to move.
    if (garageSound) hw::AudioSource::PlayClipAtPoint(garageSound, transform().position());
    if (isGarageOpen())
        CloseGarage();
    else
        OpenGarage();
}

void GarageDoor::OpenGarage() {
    if (anim) anim->SetBool(kOpenFlag, true);
}

void GarageDoor::CloseGarage() {
    if (anim) anim->SetBool(kOpenFlag, false);
}

bool GarageDoor::isGarageOpen() {
    // Without an animator the door reports closed, and OpenGarage and CloseGarage do nothing.
    return anim && anim->GetBool(kOpenFlag);
}

HW_REGISTER_COMPONENT(GarageDoor) {
    t.Field("garageSound", &GarageDoor::garageSound);
    t.Field("playerInRange", &GarageDoor::playerInRange);
    t.Operation("OpenGarage", &GarageDoor::OpenGarage);
    t.Operation("CloseGarage", &GarageDoor::CloseGarage);
    t.Operation("isGarageOpen", &GarageDoor::isGarageOpen);
}

}  // namespace ward
