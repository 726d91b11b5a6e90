/*
 * Plays the voices of an AudioSystem through OpenAL, either on the default device or on a loopback
 * device whose output is fetched with RenderSamples. A fixed pool of OpenAL sources moves between
 * free_ and playing_, the latter keyed by voice id; buffers_ caches the uploaded samples per clip.
 * Each Render matches the module's voices to sources, updates gain, pitch and place, corrects the
 * position against the module's clock, then releases sources whose voice is gone and buffers whose
 * clip is gone.
 */
#include "platform/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace hw {

namespace {
ALCdevice* Dev(void* d) {
    return static_cast<ALCdevice*>(d);
}

// How far a device voice may drift from the module's clock before it is moved back.
constexpr double kMaxDrift = 0.15;

// Points the descriptor itself at /dev/null, since C libraries write there without going through
// our streams. It affects the whole process, so keep its scope short. The flushes on both sides
// send buffered text to the target in force when it was written.
struct QuietStandardError {
    int saved = -1;
    QuietStandardError() {
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    ~QuietStandardError() {
        if (saved < 0) return;
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;
};

// The engine's listener space is left-handed with z forward; OpenAL's is right-handed
// with −z forward.
ALfloat AlZ(float z) {
    return -z;
}
}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(std::string& error) {
    ALCdevice* device = nullptr;
    {
        // Probing the sound systems (ALSA on a machine without a sound card) prints pages
        // to standard error; the outcome goes to the diagnostic channel instead.
        QuietStandardError quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        error = "no sound device can be opened";
        return nullptr;
    }
    std::unique_ptr<OpenAlOutput> out(new OpenAlOutput());
    // Start stores the device before it can fail, so dropping out on an error closes it in the
    // destructor.
    if (std::string err = out->Start(device); !err.empty()) {
        error = err;
        return nullptr;
    }
    return out;
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenLoopback(int sampleRate, std::string& error) {
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device) {
        error = "no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    std::unique_ptr<OpenAlOutput> out(new OpenAlOutput());
    // Both are set before the context is made, so the early return below still closes the device.
    out->loopback_ = true;
    out->device_ = device;
    // A loopback device needs its output format when the context is created. Stereo float must
    // match RenderSamples, which gives the device two floats per frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        error = "the loopback device refuses stereo float output";
        return nullptr;
    }
    out->context_ = context;
    if (std::string err = out->Start(device); !err.empty()) {
        error = err;
        return nullptr;
    }
    return out;
}

std::string OpenAlOutput::Start(void* device) {
    device_ = device;
    // The loopback path arrives with a context already made; the ordinary one gets its context
    // here.
    if (!context_) context_ = alcCreateContext(Dev(device), nullptr);
    if (!context_ || !alcMakeContextCurrent(static_cast<ALCcontext*>(context_)))
        return "the sound device gives no context";
    const ALCchar* name = alcGetString(Dev(device), ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "sound device";
    // Loudness is worked out by the audio module; the device only places and mixes.
    alDistanceModel(AL_NONE);
    free_.resize(kVoices);
    alGenSources(kVoices, free_.data());
    // On failure no source names exist, so the list is cleared to keep the destructor from
    // deleting made-up ones.
    if (alGetError() != AL_NO_ERROR) {
        free_.clear();
        return "the sound device gives no voices";
    }
    return {};
}

OpenAlOutput::~OpenAlOutput() {
    // The order matters: OpenAL calls need a current context, a buffer cannot be deleted while a
    // source holds it, a context should not be current when destroyed, and the device closes last.
    if (context_) {
        alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
        for (auto& [id, p] : playing_) {
            alSourceStop(p.source);
            alSourcei(p.source, AL_BUFFER, 0);
            free_.push_back(p.source);
        }
        if (!free_.empty()) alDeleteSources(static_cast<ALsizei>(free_.size()), free_.data());
        for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_) alcCloseDevice(Dev(device_));
}

unsigned OpenAlOutput::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    Buffer& b = buffers_[clip.get()];
    // The key is a bare address, which a new clip can reuse after an old one is freed. The weak
    // reference tells the two apart; without it the new clip would play the old samples.
    if (b.id && b.clip.lock() == clip) return b.id;
    if (b.id) alDeleteBuffers(1, &b.id);  // a new clip where a freed one lived
    b.clip = clip;
    alGenBuffers(1, &b.id);
    std::vector<int16_t> pcm(clip->samples().size());
    std::transform(clip->samples().begin(), clip->samples().end(), pcm.begin(), [](float s) {
        // Clamped before scaling, since a value beyond full scale would not fit 16 bits: 1.0
        // becomes 32767 and -1.0 becomes -32767.
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    alBufferData(b.id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->sampleRate());
    return b.id;
}

void OpenAlOutput::Release(uint64_t voiceId) {
    auto it = playing_.find(voiceId);
    if (it == playing_.end()) return;
    alSourceStop(it->second.source);
    // Detaching the buffer lets Render delete it later in the same pass.
    alSourcei(it->second.source, AL_BUFFER, 0);
    free_.push_back(it->second.source);
    playing_.erase(it);
}

void OpenAlOutput::Render(const AudioSystem& audio) {
    // The current context is shared by the process, so another output may have changed it since
    // the last call.
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    alListenerf(AL_GAIN, audio.masterVolume());
    Vector3 ear;
    Quaternion earTurn;
    if (const Transform* l = audio.listener()) {
        ear = l->position();
        earTurn = l->rotation();
    }
    const Quaternion toEar = Quaternion::Inverse(earTurn);
    // Voices visited below set the mark again; those still unmarked afterwards have ended.
    for (auto& [id, p] : playing_) p.seen = false;

    audio.ForEachVoice([&](const AudioSource& source, const AudioVoice& voice) {
        if (!voice.clip || voice.clip->frames() == 0) return;
        auto it = playing_.find(voice.id);
        const bool fresh = it == playing_.end();
        if (fresh) {
            // A skipped voice is not entered in playing_, so each later Render tries it again;
            // when a source comes free it joins in at voice.time, not at its beginning.
            if (free_.empty()) {
                if (!reportedFull_) Log::Diag("audio: all device voices busy; a sound is skipped");
                reportedFull_ = true;
                return;
            }
            Playing p;
            p.source = free_.back();
            free_.pop_back();
            p.clip = voice.clip.get();
            it = playing_.emplace(voice.id, p).first;
            const ALuint s = p.source;
            alSourcei(s, AL_BUFFER, static_cast<ALint>(BufferFor(voice.clip)));
            alSourcei(s, AL_LOOPING, !voice.oneShot && source.loop ? AL_TRUE : AL_FALSE);
            // Positions are given in the listener's own space, so the OpenAL listener never has to
            // move or turn.
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        }
        Playing& p = it->second;
        p.seen = true;
        const ALuint s = p.source;
        alSourcef(s, AL_GAIN, std::max(0.0f, source.GainAt(voice, ear)));
        alSourcef(s, AL_PITCH, std::clamp(source.pitch, 0.01f, 4.0f));
        // A spatial source is heard from where it is; a 2D one from inside the head.
        Vector3 where;
        if (source.spatialBlend > 0) {
            // Only the direction is passed on, as a vector of length 1; the gain is already set
            // above. Closer than 0.0001 units the direction means nothing, and the sound stays at
            // the centre.
            const Vector3 rel = toEar * (source.transform().position() - ear);
            if (rel.sqrMagnitude() > 1e-8f) where = rel.normalized();
        }
        alSource3f(s, AL_POSITION, where.x, where.y, AlZ(where.z));

        const bool hold = source.isPaused() || source.pitch <= 0;
        ALint state = AL_INITIAL;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (hold) {
            if (state == AL_PLAYING) alSourcePause(s);
            return;
        }
        const double length = voice.clip->length();
        if (fresh || state == AL_PAUSED) {
            // Set to the module's clock before playing, so a sound that joins late or comes back
            // from a pause is in step.
            alSourcef(s, AL_SEC_OFFSET, static_cast<ALfloat>(std::min(voice.time, length)));
            alSourcePlay(s);
            return;
        }
        if (state != AL_PLAYING) return;  // played out; the module ends it soon
        ALfloat at = 0;
        alGetSourcef(s, AL_SEC_OFFSET, &at);
        double drift = std::fabs(at - voice.time);
        // Across the seam of a loop the short way round counts: with length 2, device at 1.95 and
        // module at 0.05, the drift is 0.1 and not 1.9.
        if (length > 0 && source.loop) drift = std::min(drift, length - drift);
        if (drift > kMaxDrift) alSourcef(s, AL_SEC_OFFSET, static_cast<ALfloat>(voice.time));
    });

    // Collected first, because Release erases from playing_ and would break a loop running over
    // it.
    std::vector<uint64_t> gone;
    for (auto& [id, p] : playing_)
        if (!p.seen) gone.push_back(id);
    for (uint64_t id : gone) Release(id);
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // Checked after the releases, so a voice that ended in this pass no longer holds its
        // buffer.
        const bool inUse = std::any_of(playing_.begin(), playing_.end(),
                                       [&](const auto& p) { return p.second.clip == it->first; });
        if (it->second.clip.expired() && !inUse) {
            alDeleteBuffers(1, &it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenAlOutput::SetDevicePaused(bool paused) {
    if (paused == devicePaused_ || loopback_) return;
    const char* name = paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
    if (!alcIsExtensionPresent(Dev(device_), "ALC_SOFT_pause_device")) return;
    // The pause and resume functions have the same signature, so one pointer type serves both.
    auto call = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(Dev(device_), name));
    if (call) call(Dev(device_));
    devicePaused_ = paused;
}

std::vector<float> OpenAlOutput::RenderSamples(int frames) {
    // Without a loopback device the result is silence of the requested length; a negative count
    // gives an empty vector.
    std::vector<float> out(static_cast<size_t>(std::max(frames, 0)) * 2);
    if (!loopback_ || frames <= 0) return out;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(Dev(device_), "alcRenderSamplesSOFT"));
    if (render) render(Dev(device_), out.data(), frames);
    return out;
}

}  // namespace hw
