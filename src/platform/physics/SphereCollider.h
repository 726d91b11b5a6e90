#pragma once
#include "platform/physics/Collider.h"

namespace hw {

// A sphere around `center`; the largest axis of the object's scale scales the radius.
class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

    ColliderShape shape() const override;
};

}  // namespace hw
