/*
 * Draws one of two clips and plays it once on the source, doing nothing when the drawn clip or the
 * source is null.
 */
#include "interaction/RandomClip.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"

namespace ward {

void RandomClip::PlayOneOf(hw::AudioSource* source, const std::shared_ptr<hw::AudioClip>& first,
                           const std::shared_ptr<hw::AudioClip>& second) {
    const auto& picked = hw::Random::Range(0, 2) == 0 ? first : second;
    if (picked && source) source->PlayOneShot(picked);
}

}  // namespace ward
