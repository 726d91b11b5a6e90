#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class AudioClip;
class AudioSource;
class CharacterCapsule;
}  // namespace hw

namespace ward {

// A footstep sound each time the player has walked `distanceBetweenSteps`, never the same
// clip twice in a row.
class Footsteps : public hw::Behaviour {
public:
    float minVolume = 0.5f;
    float maxVolume = 1.0f;
    std::shared_ptr<hw::AudioClip> footStepClip1;
    std::shared_ptr<hw::AudioClip> footStepClip2;
    std::shared_ptr<hw::AudioClip> footStepClip3;
    std::shared_ptr<hw::AudioClip> footStepClip4;
    hw::Ref<hw::AudioSource> _Footsteps;
    float stepCycleProgress = 0.0f;
    hw::Ref<hw::CharacterCapsule> _CC;
    float distanceBetweenSteps = 1.4f;
    int _LastStepIndex = 0;

    void Start() override;
    void Update() override;

    void AdvanceStepCycle(float increment);

private:
    void PlayFootstep();
};

}  // namespace ward
