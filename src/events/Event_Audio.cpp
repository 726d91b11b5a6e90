/*
 * Sets up the audio source on its own object at the start and plays its clip there as a one-shot
 * at each firing.
 */
#include "events/Event_Audio.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace ward {

void Event_Audio::Start() {
    _AudioSource = GetComponent<hw::AudioSource>();
    if (!_AudioSource) {
        hw::Log::Info("Component Missing!");
        // Removes the whole object, not just this component.
        world().Destroy(gameObject());
        return;
    }
    // Applied only here, so a later change to _Volume does not reach the source.
    _AudioSource->SetVolume(_Volume);
}

void Event_Audio::Action() {
    if (_AudioSource && _AudioClip) _AudioSource->PlayOneShot(_AudioClip);
}

HW_REGISTER_COMPONENT(Event_Audio) {
    t.Field("_Volume", &Event_Audio::_Volume);
    t.Field("_AudioClip", &Event_Audio::_AudioClip);
    t.Operation("Action", &Event_Audio::Action);
}

}  // namespace ward
