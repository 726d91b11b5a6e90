/*
 * Keeps the voices of one source and moves their clocks. Play and PlayOneShot make voices through
 * NewVoice, which takes an id from the AudioSystem and notes the current frame; Advance then adds
 * time and drops voices that have run out. One pause flag holds the main voice and the one-shots
 * together.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

namespace hw {

HW_REGISTER_COMPONENT(AudioSource) {
    t.Field("clip", &AudioSource::clip);
    t.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("spatialBlend", &AudioSource::spatialBlend);
    t.Field("minDistance", &AudioSource::minDistance);
    t.Field("maxDistance", &AudioSource::maxDistance);
    t.ReadOnly("isPlaying", &AudioSource::isPlaying);
    t.Operation("Play", &AudioSource::Play);
    t.Operation("Stop", &AudioSource::Stop);
    t.Operation("Pause", &AudioSource::Pause);
    t.Operation("UnPause", &AudioSource::UnPause);
}

namespace {
// Float frame times summed over a clip's length may fall a hair short of it.
constexpr double kEndSlack = 1e-6;
}  // namespace

void AudioSource::SetVolume(float volume) {
    volume_ = Mathf::Clamp01(volume);
}

void AudioSource::Awake() {
    world().Module<AudioSystem>().Register(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// Voices are dropped rather than paused, so enabling the source again cannot resume them.
void AudioSource::OnDisable() {
    Stop();
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Diag(std::string("AudioSource on ") + gameObject().path() + ": cannot " + what +
              " while disabled or inactive");
    return false;
}

AudioVoice AudioSource::NewVoice(std::shared_ptr<AudioClip> c, float scale, bool oneShot) {
    AudioSystem& audio = world().Module<AudioSystem>();
    audio.Register(*this);
    AudioVoice v;
    v.id = audio.NextVoiceId();
    v.clip = std::move(c);
    v.volumeScale = scale;
    v.oneShot = oneShot;
    v.startFrame = world().frameCount();
    return v;
}

void AudioSource::Play() {
    if (!clip || !CanPlay("play")) return;
    // Replaces a running main voice with a new one at time 0 and a new id. Clearing the flag also
    // lets paused one-shots run on.
    main_ = NewVoice(clip, 1, false);
    paused_ = false;
}

void AudioSource::Stop() {
    main_.reset();
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    // With nothing to hold the flag stays off; otherwise a later one-shot, which does not clear
    // it, would stand still.
    if (main_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Diag("AudioSource on " + gameObject().path() + ": PlayOneShot without a clip");
        return;
    }
    if (!CanPlay("play a one-shot")) return;
    oneShots_.push_back(NewVoice(std::move(oneShot), volumeScale, true));
}

bool AudioSource::isPlaying() const {
    return !paused_ && (main_ || !oneShots_.empty());
}

void AudioSource::SetTime(double seconds) {
    if (main_) main_->time = std::clamp(seconds, 0.0, main_->clip->length());
}

float AudioSource::GainAt(const AudioVoice& voice, Vector3 listener) const {
    float d = Vector3::Distance(transform().position(), listener);
    // The floor avoids dividing by zero, and the upper bound is kept at or above `nearest` because
    // std::clamp needs ordered bounds. With minDistance 1 and distance 4 the fall is 0.25; at a
    // spatialBlend of 0.5, full volume and scale 1, the gain is 0.5 + 0.5 × 0.25 = 0.625.
    float nearest = std::max(minDistance, 1e-3f);
    float fall = nearest / std::clamp(d, nearest, std::max(maxDistance, nearest));
    float spatial = Mathf::Clamp01(spatialBlend);
    return volume_ * voice.volumeScale * ((1 - spatial) + spatial * fall);
}

void AudioSource::Advance(double unscaledDelta, long frame) {
    if (paused_) return;
    // A negative pitch counts as 0: the clock stands still.
    const double step = unscaledDelta * std::max(pitch, 0.0f);
    auto run = [&](AudioVoice& v, bool loops) {
        // A voice does not advance in the frame it was started in.
        if (v.startFrame >= frame) return true;
        const double length = v.clip->length();
        v.time += step;
        if (v.time < length - kEndSlack) return true;
        // An empty clip ends even when looping, which also keeps fmod from dividing by zero.
        if (!loops || length <= 0) return false;
        // Keeps the overshoot: 2.25 seconds into a 2 second loop becomes 0.25.
        v.time = std::fmod(v.time, length);
        return true;
    };
    if (main_ && !run(*main_, loop)) main_.reset();
    std::erase_if(oneShots_, [&](AudioVoice& v) { return !run(v, false); });
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume) {
    World* world = World::Current();
    if (!world) return;
    if (!clip) {
        Log::Diag("PlayClipAtPoint without a clip");
        return;
    }
    GameObject& go = world->CreateGameObject("One shot audio");
    go.transform().SetPosition(position);
    auto& source = go.AddComponent<AudioSource>();
    // The clip is set only after the component exists, so Play is called explicitly, once volume
    // and blend are in place.
    source.clip = std::move(clip);
    source.SetVolume(volume);
    source.spatialBlend = 1;
    source.destroyWhenDone_ = true;
    source.Play();
}

}  // namespace hw
