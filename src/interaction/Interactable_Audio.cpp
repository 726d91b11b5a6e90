/*
 * Plays one-shot clips for use, unlock and refusal through a single AudioSource. Start takes the
 * object's own source or adds one, and the three operations share PlayOnce, which needs that
 * source.
 */
#include "interaction/Interactable_Audio.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace ward {

void Interactable_Audio::Start() {
    _AudioSource = GetComponent<hw::AudioSource>();
    if (_AudioSource) {
        _AudioSource->SetVolume(_Volume);
    } else {
        auto& added = gameObject().AddComponent<hw::AudioSource>();
        // Switched off so that the added source stays silent until PlayOnce uses it.
        added.playOnAwake = false;
        _AudioSource = &added;
    }
}

void Interactable_Audio::PlayOnce(const std::shared_ptr<hw::AudioClip>& clip) {
    // An unset clip, or a call before Start has set the source, is silently ignored.
    if (clip && _AudioSource) _AudioSource->PlayOneShot(clip);
}

void Interactable_Audio::Action() {
    PlayOnce(_ActionClip);
}

void Interactable_Audio::Unlocked() {
    PlayOnce(_UnlockClip);
}

void Interactable_Audio::Locked() {
    PlayOnce(_LockedClip);
}

HW_REGISTER_COMPONENT(Interactable_Audio) {
    t.Field("_Volume", &Interactable_Audio::_Volume);
    t.Field("_ActionClip", &Interactable_Audio::_ActionClip);
    t.Field("_UnlockClip", &Interactable_Audio::_UnlockClip);
    t.Field("_LockedClip", &Interactable_Audio::_LockedClip);
    t.Operation("Action", &Interactable_Audio::Action);
    t.Operation("Unlocked", &Interactable_Audio::Unlocked);
    t.Operation("Locked", &Interactable_Audio::Locked);
}

}  // namespace ward
