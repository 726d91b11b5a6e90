/*
 * Sets up a clip either from finished samples or from a render function that Deferred runs later.
 */
#include "platform/audio/AudioClip.h"

#include <cassert>

#include "platform/core/Log.h"

namespace hw {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      rendering_(Rendering{std::move(samples), {}}) {
    assert(sampleRate_ > 0);
    assert(channels_ == 1 || channels_ == 2);
    assert(rendering_.Get().samples.size() % static_cast<size_t>(channels_) == 0);
}

// The lambda captures `this`, so the clip must stay at one address.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, size_t plannedFrames,
                     Render render)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      plannedFrames_(plannedFrames),
      rendering_(std::move(render), [this](Rendering& r) {
          // Samples must form whole frames: 5 samples in 2 channels are refused. Clearing them
          // leaves a failed clip with zero frames.
          if (r.error.empty() && r.samples.size() % static_cast<size_t>(channels_) == 0) return;
          Log::Diag(r.error.empty() ? name_ + ": rendered a partial frame" : r.error);
          r.samples.clear();
      }) {
    assert(sampleRate_ > 0);
    assert(channels_ == 1 || channels_ == 2);
}

}  // namespace hw
