/*
 * Adds up the distance the character capsule covers and plays a random clip when a step length is
 * exceeded. Update supplies the distance as speed times frame time; AdvanceStepCycle can also be
 * called by name through its registered operation.
 */
#include "player/Footsteps.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/CharacterCapsule.h"

namespace ward {

void Footsteps::Start() {
    _CC = GetComponent<hw::CharacterCapsule>();
}

void Footsteps::Update() {
    if (!_CC) return;
    AdvanceStepCycle(_CC->velocity().magnitude() * hw::Time::deltaTime());
}

void Footsteps::AdvanceStepCycle(float increment) {
    stepCycleProgress += increment;
    if (stepCycleProgress > distanceBetweenSteps) {
        // The excess is dropped: in strides of 0.3 the fifth reaches 1.5, passes 1.4 and restarts
        // from 0. One call plays at most one step.
        stepCycleProgress = 0.0f;
        PlayFootstep();
    }
}

void Footsteps::PlayFootstep() {
    const float volume = hw::Random::Range(minVolume, maxVolume);
    // The index runs from 1 to 4, and its initial 0 lies outside that, so the first step may use
    // whichever clip.
    _LastStepIndex = hw::Random::RangeExcept(1, 5, _LastStepIndex);
    const int index = _LastStepIndex;
    const std::shared_ptr<hw::AudioClip>* clips[] = {&footStepClip1, &footStepClip2, &footStepClip3,
                                                     &footStepClip4};
    if (_Footsteps) _Footsteps->PlayOneShot(*clips[index - 1], volume);
}

HW_REGISTER_COMPONENT(Footsteps) {
    t.Field("minVolume", &Footsteps::minVolume);
    t.Field("maxVolume", &Footsteps::maxVolume);
    t.Field("footStepClip1", &Footsteps::footStepClip1);
    t.Field("footStepClip2", &Footsteps::footStepClip2);
    t.Field("footStepClip3", &Footsteps::footStepClip3);
    t.Field("footStepClip4", &Footsteps::footStepClip4);
    t.Field("_Footsteps", &Footsteps::_Footsteps);
    t.Operation("AdvanceStepCycle", &Footsteps::AdvanceStepCycle);
}

}  // namespace ward
