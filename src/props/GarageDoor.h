#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class Animator;
class AudioClip;
}  // namespace hw

namespace ward {

// A garage door opened and closed with the E key while the player is near it; its
// animation controller's states do the moving, on the flag "openDoor".
class GarageDoor : public hw::Behaviour {
public:
    static constexpr const char* kOpenFlag = "openDoor";

    std::shared_ptr<hw::AudioClip> garageSound;
    bool playerInRange = false;
    hw::Ref<hw::Animator> anim;

    void Start() override;
    void Update() override;

    void OpenGarage();
    void CloseGarage();
    bool isGarageOpen();
};

}  // namespace ward
