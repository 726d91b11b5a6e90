#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class AudioClip;
class AudioSource;
}  // namespace hw

namespace ward {

// The sounds of an interactable: used, unlocked, refused. One-shots on the shared source,
// so a new sound does not cut a playing one.
class Interactable_Audio : public hw::Behaviour {
public:
    float _Volume = 1.0f;
    std::shared_ptr<hw::AudioClip> _ActionClip;
    std::shared_ptr<hw::AudioClip> _UnlockClip;
    std::shared_ptr<hw::AudioClip> _LockedClip;
    hw::Ref<hw::AudioSource> _AudioSource;

    void Start() override;
    void Action();
    void Unlocked();
    void Locked();

private:
    void PlayOnce(const std::shared_ptr<hw::AudioClip>& clip);
};

}  // namespace ward
