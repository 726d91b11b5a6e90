#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace hw {
class Collider;
class Renderer;
}  // namespace hw

namespace ward {

class FlyToPos;
class Settings;

// An item the player takes into the inventory holder; locks ask for it by name, and a lock
// that uses it up fades it out.
class objItem : public hw::Behaviour {
public:
    hw::Ref<hw::Renderer> _Renderer;
    hw::Ref<hw::Collider> _Collider;
    hw::Color origCol;
    hw::Ref<FlyToPos> _FlyToPosition;
    hw::Ref<Settings> _Settings;

    void Start() override;

    void Action();
    void DestroyThisItem();

private:
    hw::Routine Consume();
    hw::Routine FadeToAlpha(float aValue, float aTime);
};

}  // namespace ward
