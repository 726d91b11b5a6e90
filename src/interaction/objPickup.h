#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace hw {
class Collider;
class Renderer;
class Rigidbody;
}  // namespace hw

namespace ward {

// An object the player can carry in the right hand. While carried its colliders are
// triggers that count what they overlap, so that it is not dropped inside a shelf.
class objPickup : public hw::Behaviour {
public:
    hw::Vector3 _PickupEulerAngles;
    std::vector<hw::Ref<hw::Collider>> _Colliders;
    int _CollisionCount = 0;
    hw::Ref<hw::Rigidbody> _Rigidbody;
    hw::Ref<hw::Renderer> _Renderer;

    void Awake() override;
    void OnTriggerEnter(hw::Collider& other) override;
    void OnTriggerExit(hw::Collider& other) override;

    void SetLayerUI();
    void SetLayerStandard();
    void EnableIsTrigger();
    void DisableIsTrigger();
    void Hide();
    void Show();

private:
    void SetCarried(bool carried);
};

}  // namespace ward
