#pragma once
#include "platform/physics/Collider.h"

namespace hw {

// An oriented box: `size` is the full size in local units, around `center`.
class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    ColliderShape shape() const override;
};

}  // namespace hw
