#include "props/Thunder.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"

namespace ward {

void Thunder::Start() {
    if (timeBetween < 0) timeBetween = 0;
    flashTime = 0.4f;
    nextThunder = timeBetween;
    stopThunder = nextThunder + 0.4f;
    if (sound) {
        hw::AudioSource& source = gameObject().AddComponent<hw::AudioSource>();
        source.playOnAwake = false;
        audioSource = source;
    }
}

void Thunder::Update() {
    timePassed = GameTime();
    changeValue = UpdateLightSource();
    ApplyFactor(changeValue);
}

float Thunder::UpdateLightSource() {
    if (timePassed < nextThunder) return 0;
    const float f = -std::sin(8.0f * timePassed) * hw::Random::value();
    if (timePassed >= stopThunder) {
        if (sound && audioSource) audioSource->PlayOneShot(sound);
        nextThunder = timePassed + timeBetween;
        stopThunder = nextThunder + flashTime;
    }
    return f;
}

HW_REGISTER_COMPONENT(Thunder) {
    t.Field("timeBetween", &Thunder::timeBetween);
    t.Field("sound", &Thunder::sound);
}

}  // namespace ward
