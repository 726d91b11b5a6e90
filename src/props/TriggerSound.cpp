/*
 * Asks OneShotTrigger about each contact and, if it accepts, plays the clip at this object's
 * position.
 */
#include "props/TriggerSound.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TypeRegistry.h"
#include "props/OneShotTrigger.h"

namespace ward {

void TriggerSound::OnTriggerEnter(hw::Collider& other) {
    if (!OneShotTrigger::Fire(*this, other)) return;
    // Without a clip an accepted contact passes silently, with nothing logged.
    if (m_Sound) hw::AudioSource::PlayClipAtPoint(m_Sound, transform().position());
}

HW_REGISTER_COMPONENT(TriggerSound) {
    t.Field("m_Sound", &TriggerSound::m_Sound);
}

}  // namespace ward
