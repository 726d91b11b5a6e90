#pragma once
#include <memory>

#include "platform/core/Ref.h"
#include "props/LightBehavior.h"

namespace hw {
class AudioClip;
class AudioSource;
}  // namespace hw

namespace ward {

// Lightning: dark, then a ragged flash of 0.4 s every `timeBetween` s with the thunder's
// clip at its end.
class Thunder : public LightBehavior {
public:
    float timeBetween = 12;
    std::shared_ptr<hw::AudioClip> sound;

    void Start() override;
    void Update() override;
    float UpdateLightSource();

private:
    float nextThunder = 0;  // game time
    float flashTime = 0;
    float stopThunder = 0;
    hw::Ref<hw::AudioSource> audioSource;
};

}  // namespace ward
