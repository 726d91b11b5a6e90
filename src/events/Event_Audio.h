#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class AudioClip;
class AudioSource;
}  // namespace hw

namespace ward {

// Plays one sound on its object's audio source when fired.
class Event_Audio : public hw::Behaviour {
public:
    float _Volume = 1;
    std::shared_ptr<hw::AudioClip> _AudioClip;

    void Start() override;
    void Action();

private:
    hw::Ref<hw::AudioSource> _AudioSource;
};

}  // namespace ward
