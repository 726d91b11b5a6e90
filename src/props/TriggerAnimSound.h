#pragma once
#include <memory>

#include "platform/core/Behaviour.h"

namespace hw {
class AudioClip;
}

namespace ward {

// Plays its animation player's default clip and its sound once, the first time the player
// walks into its volume.
class TriggerAnimSound : public hw::Behaviour {
public:
    std::shared_ptr<hw::AudioClip> m_Sound;

    void OnTriggerEnter(hw::Collider& other) override;
};

}  // namespace ward
