#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace hw {
class Collider;
class Rigidbody;
}  // namespace hw

namespace ward {

// An object that drops away when used: it falls through everything and is gone 1.5 s later.
class objRemoveable : public hw::Behaviour {
public:
    hw::Ref<hw::Collider> myCol;
    hw::Ref<hw::Rigidbody> myRB;

    void Start() override;
    void Action();

private:
    hw::Routine Vanish();
};

}  // namespace ward
