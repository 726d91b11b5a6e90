/*
 * Keeps the list of audio sources and drives them once per frame. BeginFrame drops references that
 * have gone empty, advances the remaining sources and destroys objects whose sound is done;
 * RenderStep then hands the whole module to the back end, which reads it through ForEachVoice,
 * listener and masterVolume.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

namespace hw {

HW_EAGER_MODULE(AudioSystem);

AudioSystem::AudioSystem(World& world) : WorldModule(world) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = Mathf::Clamp01(volume);
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& name, std::string& error) {
    return world().assets().Get<AudioClip>(world(), name, error);
}

void AudioSystem::Register(AudioSource& source) {
    // A second registration is ignored; a source listed twice would be advanced twice per frame
    // and its voices visited twice.
    for (const auto& s : sources_)
        if (s == &source) return;
    sources_.emplace_back(source);
}

std::vector<AudioSource*> AudioSystem::sources() const {
    std::vector<AudioSource*> out;
    for (const auto& s : sources_)
        if (s) out.push_back(s.get());
    return out;
}

void AudioSystem::ForEachVoice(
    const std::function<void(const AudioSource&, const AudioVoice&)>& visit) const {
    for (AudioSource* s : sources()) {
        if (const auto& main = s->mainVoice()) visit(*s, *main);
        for (const AudioVoice& v : s->oneShots()) visit(*s, v);
    }
}

Transform* AudioSystem::listener() const {
    GameObject* camera = world().FindWithTag("MainCamera");
    return camera ? &camera->transform() : nullptr;
}

void AudioSystem::BeginFrame() {
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    const double dt = world().time().unscaledDeltaTime();
    const long frame = world().frameCount();
    // sources() builds a new vector, so a source registered during this loop cannot invalidate the
    // iteration; it is first advanced next frame.
    for (AudioSource* s : sources()) {
        s->Advance(dt, frame);
        if (s->destroyWhenDone() && !s->isPlaying()) world().Destroy(s->gameObject());
    }
}

void AudioSystem::RenderStep() {
    if (backend_) backend_->Render(*this);
}

}  // namespace hw
