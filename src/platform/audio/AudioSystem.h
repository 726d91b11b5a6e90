#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Ref.h"
#include "platform/core/WorldModule.h"

namespace hw {

class AudioSource;
class Transform;

// The audio module: the master volume, the clip library, every audio source and the
// playback clocks of their voices. The clocks run with or without a device: at the start
// of each frame every voice advances by the frame's unscaled time × its source's pitch,
// as a device plays, so at time scale 1 a 1 s clip plays for 1 s of game time; a voice
// started in a frame begins to advance in the next one. A non-looping voice ends when it
// has played its clip out. A device back end, if attached, plays what the module holds.
class AudioSystem : public WorldModule {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    void BeginFrame() override;
    void RenderStep() override;

    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);

    // Clips of assets/audio by name, through the World's asset cache.
    std::shared_ptr<AudioClip> LoadClip(const std::string& name, std::string& error);

    // The live sources, in the order they were created.
    std::vector<AudioSource*> sources() const;
    void ForEachVoice(
        const std::function<void(const AudioSource&, const AudioVoice&)>& visit) const;
    // Where the sound is heard from: the object tagged "MainCamera", if any.
    Transform* listener() const;

    void SetBackend(std::unique_ptr<AudioBackend> backend) { backend_ = std::move(backend); }
    AudioBackend* backend() const { return backend_.get(); }

    // Engine-internal: sources sign themselves in.
    void Register(AudioSource& source);
    uint64_t NextVoiceId() { return ++lastVoiceId_; }

private:
    float masterVolume_ = 1;
    std::vector<Ref<AudioSource>> sources_;
    std::unique_ptr<AudioBackend> backend_;
    uint64_t lastVoiceId_ = 0;
};

}  // namespace hw
