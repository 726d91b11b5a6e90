#include "platform/audio/AudioClip.h"

#include <cassert>

namespace hw {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)) {
    assert(sampleRate_ > 0);
    assert(channels_ == 1 || channels_ == 2);
    assert(samples_.size() % static_cast<size_t>(channels_) == 0);
}

}  // namespace hw
