/*
 * Reads, sets and fades the master volume held by the current World's AudioSystem; without a
 * World, reading gives 1 and setting does nothing.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/FadeLoop.h"
#include "platform/core/World.h"

namespace hw {

float AudioListener::volume() {
    World* w = World::Current();
    return w ? w->Module<AudioSystem>().masterVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (World* w = World::Current()) w->Module<AudioSystem>().SetMasterVolume(volume);
}

// The starting volume is read when Fade is called.
Routine AudioListener::Fade(float target, float duration) {
    return FadeValue(volume(), target, duration, &AudioListener::SetVolume);
}

}  // namespace hw
