#include "platform/audio/AudioClip.h"

#include <cassert>
#include <chrono>

#include "platform/core/Log.h"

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

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::future<Rendering> pending)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      pending_(std::move(pending)),
      resolved_(false) {
    assert(sampleRate_ > 0);
    assert(channels_ == 1 || channels_ == 2);
    assert(pending_.valid());
}

bool AudioClip::ready() const {
    if (resolved_.load(std::memory_order_acquire)) return true;
    std::lock_guard lock(resolving_);
    return !pending_.valid() ||
           pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void AudioClip::Resolve() const {
    std::lock_guard lock(resolving_);
    if (resolved_.load(std::memory_order_relaxed)) return;
    Rendering r = pending_.get();
    if (r.error.empty() && r.samples.size() % static_cast<size_t>(channels_) == 0)
        samples_ = std::move(r.samples);
    else
        Log::Diag(r.error.empty() ? name_ + ": rendered a partial frame" : r.error);
    resolved_.store(true, std::memory_order_release);
}

}  // namespace hw
