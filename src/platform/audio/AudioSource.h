#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace hw {

// Plays clips at its object's position: one main clip (Play, Stop, Pause) and any number
// of one-shots that overlap it and each other. It is playing while the main clip or any
// one-shot still plays; the audio module runs the clocks (see AudioSystem).
class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float pitch = 1;  // playback rate; the clock runs at this rate too
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` whenever the source becomes enabled
    float spatialBlend = 0;   // 0: heard the same everywhere, 1: fully positional
    float minDistance = 1;    // full loudness up to here, then falling with distance
    float maxDistance = 500;  // no further fall beyond here

    // 0..1, independent of the master volume.
    float volume() const { return volume_; }
    void SetVolume(float volume);

    // Starts the main clip from the beginning (also when it plays or is paused).
    void Play();
    // Stops the main clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once on top of whatever plays; it does not cut the main clip.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the main clip.
    double time() const { return main_ ? main_->time : 0.0; }
    void SetTime(double seconds);

    const std::optional<AudioVoice>& mainVoice() const { return main_; }
    const std::vector<AudioVoice>& oneShots() const { return oneShots_; }
    // Loudness of a voice heard at `listener`, before the master volume: the source's
    // volume × the voice's scale × the distance fall (1 at minDistance, min/d beyond),
    // blended by spatialBlend.
    float GainAt(const AudioVoice& voice, Vector3 listener) const;

    // A temporary object at `position` that plays the clip once, fully positional, and is
    // destroyed when it has played out.
    static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position,
                                float volume = 1);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Engine-internal: the audio module advances the clocks once a frame.
    void Advance(double unscaledDelta, long frame);
    bool destroyWhenDone() const { return destroyWhenDone_; }

private:
    bool CanPlay(const char* what) const;
    AudioVoice NewVoice(std::shared_ptr<AudioClip> c, float scale, bool oneShot);

    float volume_ = 1;
    bool paused_ = false;
    bool destroyWhenDone_ = false;
    std::optional<AudioVoice> main_;
    std::vector<AudioVoice> oneShots_;
};

}  // namespace hw
