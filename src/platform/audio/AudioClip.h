#pragma once
#include <atomic>
#include <cstddef>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/AssetCache.h"

namespace hw {

// Sound data in memory: float samples in [-1, 1], interleaved by channel.
class AudioClip {
public:
    // Samples a worker is still rendering, or the reason it could not.
    struct Rendering {
        std::vector<float> samples;
        std::string error;
    };

    // `samples` holds a whole number of frames of `channels` (1 or 2) samples each.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    // Samples that arrive later: the first read waits for them. A failed render leaves the
    // clip silent (no frames) and logs its reason (a diagnostic) to the World of the thread
    // that first reads it.
    AudioClip(std::string name, int sampleRate, int channels, std::future<Rendering> pending);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    size_t frames() const { return samples().size() / static_cast<size_t>(channels_); }
    const std::vector<float>& samples() const {
        if (!resolved_.load(std::memory_order_acquire)) Resolve();
        return samples_;
    }
    float Sample(size_t frame, int channel) const {
        return samples()[frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel)];
    }
    // Seconds.
    double length() const { return static_cast<double>(frames()) / sampleRate_; }
    // True once the samples are in memory (reading them will not wait).
    bool ready() const;

private:
    void Resolve() const;

    std::string name_;
    int sampleRate_;
    int channels_;
    mutable std::vector<float> samples_;
    mutable std::future<Rendering> pending_;
    mutable std::mutex resolving_;
    mutable std::atomic<bool> resolved_{true};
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
