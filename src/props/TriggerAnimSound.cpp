/*
 * When OneShotTrigger accepts a contact, starts the animation and plays the sound at this object's
 * position; either one works without the other, but a missing sound is logged as an error.
 */
#include "props/TriggerAnimSound.h"

#include "platform/anim/AnimationPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "props/OneShotTrigger.h"

namespace ward {

void TriggerAnimSound::OnTriggerEnter(hw::Collider& other) {
    // Comes first, so a refused contact does not log the missing sound either.
    if (!OneShotTrigger::Fire(*this, other)) return;
    if (auto* player = GetComponent<hw::AnimationPlayer>()) player->Play();
    if (m_Sound)
        hw::AudioSource::PlayClipAtPoint(m_Sound, transform().position());
    else
        hw::Log::Error("TriggerAnimSound: Sound not specified for - " + gameObject().name());
}

HW_REGISTER_COMPONENT(TriggerAnimSound) {
    t.Field("m_Sound", &TriggerAnimSound::m_Sound);
}

}  // namespace ward
