#pragma once
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class AudioClip;
class AudioSource;
class Collider;
class GameObject;
class Renderer;
}  // namespace hw

namespace ward {

// An object that vanishes with a pickup sound and activates another one. The object to
// activate is `goToEnable` when the level sets it, else the first object (inactive ones
// included) named `sceneobjectName`, looked up before the first frame.
class objEnabler : public hw::Behaviour {
public:
    std::shared_ptr<hw::AudioClip> pickupSound;
    hw::Ref<hw::AudioSource> audSource;
    std::string sceneobjectName;
    hw::Ref<hw::GameObject> goToEnable;
    hw::Ref<hw::Renderer> myRen;
    hw::Ref<hw::Collider> myCol;

    void Start() override;
    void Action();

private:
    hw::GameObject* FindTarget() const;
    hw::Routine DestroyWhenQuiet();
};

}  // namespace ward
