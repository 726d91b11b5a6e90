#pragma once
#include <memory>

#include "platform/core/Behaviour.h"

namespace hw {
class AudioClip;
}

namespace ward {

// Plays its clip once, the first time the player walks into its volume.
class TriggerSound : public hw::Behaviour {
public:
    std::shared_ptr<hw::AudioClip> m_Sound;

    void OnTriggerEnter(hw::Collider& other) override;
};

}  // namespace ward
