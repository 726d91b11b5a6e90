#pragma once
#include <memory>

namespace hw {
class AudioClip;
class AudioSource;
}  // namespace hw

namespace ward {

// Doors and drawers pick one of two sounds with equal chance; a missing pick stays silent
// rather than falling back to the other clip.
struct RandomClip {
    static void PlayOneOf(hw::AudioSource* source, const std::shared_ptr<hw::AudioClip>& first,
                          const std::shared_ptr<hw::AudioClip>& second);
};

}  // namespace ward
