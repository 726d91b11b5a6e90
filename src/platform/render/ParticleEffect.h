#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace hw {

// A burst of particles from its object along its forward axis (a muzzle flash, sparks).
// Play starts it from the beginning; without `loop` it stops by itself after `duration`
// seconds of game time. The back end draws particles from `time()` and the settings.
class ParticleEffect : public Behaviour {
public:
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = false;  // plays whenever its object becomes active
    int burst = 10;            // particles emitted at the start of each run
    float rate = 0.0f;         // further particles per second while playing
    float startLifetime = 0.2f;
    float startSpeed = 1.0f;
    float startSize = 0.1f;
    Color color = Color::white();

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds since the current run began (wraps with `loop`).
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool playing_ = false;
    float time_ = 0;
};

}  // namespace hw
