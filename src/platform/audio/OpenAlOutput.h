#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace hw {

class AudioClip;

// The audio module played through OpenAL: every voice of every source gets a device voice
// from a pool made once (main clips and one-shots alike), at its place relative to the
// listener (spatial sources) or straight (2D ones), at the module's loudness for it; the
// master volume is the listener's gain. The module's clocks stay in charge: a voice starts
// where its clock stands, is moved back into step when the two drift apart, and ends when
// the module drops it.
class OpenAlOutput final : public AudioBackend {
public:
    static constexpr int kVoices = 48;

    // The default sound device; null (with `error` saying why) when there is none.
    static std::unique_ptr<OpenAlOutput> Open(std::string& error);
    // A device that plays only when asked to (RenderSamples): stereo at `sampleRate`.
    static std::unique_ptr<OpenAlOutput> OpenLoopback(int sampleRate, std::string& error);
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    void Render(const AudioSystem& audio) override;
    // The whole device holds still while the application is in the background.
    void SetDevicePaused(bool paused);
    // Loopback devices only: the next `frames` stereo frames, interleaved left, right.
    std::vector<float> RenderSamples(int frames);

    // Device voices taken now.
    int voicesInUse() const { return static_cast<int>(playing_.size()); }
    const std::string& deviceName() const { return deviceName_; }

private:
    OpenAlOutput() = default;
    std::string Start(void* device);  // ALCdevice
    unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
    void Release(uint64_t voiceId);

    struct Playing {
        unsigned source = 0;
        const AudioClip* clip = nullptr;
        bool seen = false;
    };
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        unsigned id = 0;
    };
    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    bool loopback_ = false;
    bool devicePaused_ = false;
    bool reportedFull_ = false;
    std::string deviceName_;
    std::vector<unsigned> free_;
    std::unordered_map<uint64_t, Playing> playing_;  // by the module's voice id
    std::unordered_map<const AudioClip*, Buffer> buffers_;
};

}  // namespace hw
