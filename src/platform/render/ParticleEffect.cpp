/*
 * Keeps the clock of a particle effect and emits nothing itself. Enabling may start a run and
 * disabling ends it; in between, Update advances the time and wraps or ends the run at `duration`.
 */
#include "platform/render/ParticleEffect.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(ParticleEffect) {
    t.Field("duration", &ParticleEffect::duration);
    t.Field("loop", &ParticleEffect::loop);
    t.Field("playOnAwake", &ParticleEffect::playOnAwake);
    t.Field("burst", &ParticleEffect::burst);
    t.Field("rate", &ParticleEffect::rate);
    t.Field("startLifetime", &ParticleEffect::startLifetime);
    t.Field("startSpeed", &ParticleEffect::startSpeed);
    t.Field("startSize", &ParticleEffect::startSize);
    t.Field("color", &ParticleEffect::color);
    t.Operation("Play", &ParticleEffect::Play);
    t.Operation("Stop", &ParticleEffect::Stop);
}

void ParticleEffect::Play() {
    playing_ = true;
    // Rewinds even in the middle of a run, whereas Stop leaves the time where it was.
    time_ = 0;
}

void ParticleEffect::Stop() {
    playing_ = false;
}

void ParticleEffect::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
    Stop();
}

void ParticleEffect::Update() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    if (time_ < duration) return;
    // fmod keeps the overshoot: 1.25 s into a 1 s loop becomes 0.25. With a duration of 0 it would
    // give NaN, so such a loop ends instead.
    if (loop && duration > 0)
        time_ = std::fmod(time_, duration);
    else
        playing_ = false;
}

}  // namespace hw
