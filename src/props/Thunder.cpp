/*
 * Start sets the timetable and, if there is a clip, adds an audio source for it; each Update then
 * passes ApplyFactor 0 in the dark or a randomly scaled sine during a flash.
 */
#include "props/Thunder.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "props/ThunderClock.h"

namespace ward {

void Thunder::Start() {
    ThunderClock::Begin(timeBetween, flashTime, nextThunder, stopThunder);
    if (sound) {
        hw::AudioSource& source = gameObject().AddComponent<hw::AudioSource>();
        source.playOnAwake = false;
        audioSource = source;
    }
}

void Thunder::Update() {
    timePassed = GameTime();
    ApplyFactor(UpdateLightSource());
}

float Thunder::UpdateLightSource() {
    if (timePassed < nextThunder) return 0;
    // Drawn anew each frame; the factor can be negative as well as positive.
    const float f = -std::sin(8.0f * timePassed) * hw::Random::value();
    // FlashEnds has to stand first, as it also schedules the next flash: placed after the sound
    // test, it would be skipped when there is no clip.
    if (ThunderClock::FlashEnds(timePassed, timeBetween, flashTime, nextThunder, stopThunder) &&
        sound && audioSource)
        audioSource->PlayOneShot(sound);
    return f;
}

HW_REGISTER_COMPONENT(Thunder) {
    t.Field("timeBetween", &Thunder::timeBetween);
    t.Field("sound", &Thunder::sound);
}

}  // namespace ward
