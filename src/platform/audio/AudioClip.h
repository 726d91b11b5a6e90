#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AssetCache.h"
#include "platform/core/Deferred.h"

namespace hw {

// Sound data in memory: float samples in [-1, 1], interleaved by channel.
class AudioClip {
public:
    // Samples rendered later, or the reason they could not be.
    struct Rendering {
        std::vector<float> samples;
        std::string error;
    };
    using Render = std::function<Rendering()>;

    // `samples` holds a whole number of frames of `channels` (1 or 2) samples each.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    // Samples rendered when first read, or ahead on a worker (RenderAhead) that the first read
    // waits for. A failed render leaves the clip silent (no frames) and logs its reason (a
    // diagnostic) to the World of the thread that first reads it. `plannedFrames` is what a
    // render that succeeds makes: the length until the samples are read.
    AudioClip(std::string name, int sampleRate, int channels, size_t plannedFrames, Render render);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    size_t frames() const { return samples().size() / static_cast<size_t>(channels_); }
    const std::vector<float>& samples() const { return rendering_.Get().samples; }
    float Sample(size_t frame, int channel) const {
        return samples()[frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel)];
    }
    // Seconds. Asking it renders nothing: headless runs play their sounds by length alone.
    double length() const {
        const size_t n = rendering_.settled() ? frames() : plannedFrames_;
        return static_cast<double>(n) / sampleRate_;
    }
    // True once the samples are in memory (reading them will not render or wait).
    bool ready() const { return rendering_.ready(); }
    void RenderAhead() { rendering_.StartAhead(); }

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    size_t plannedFrames_ = 0;
    Deferred<Rendering> rendering_;
};

// A clip, or the reason there is none (naming the file and what is wrong with it).
struct ClipResult {
    std::shared_ptr<AudioClip> clip;
    std::string error;

    explicit operator bool() const { return clip != nullptr; }
    static ClipResult Fail(std::string message) { return {nullptr, std::move(message)}; }
};

// Scene fields name clips as "clip:NAME"; each World loads a clip once (see AudioClips).
template <>
struct AssetTraits<AudioClip> {
    static constexpr const char* kPrefix = "clip";
    static std::shared_ptr<AudioClip> Load(World& world, const std::string& name,
                                           std::string& error);
};

}  // namespace hw
