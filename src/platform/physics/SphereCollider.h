#pragma once
#include "platform/physics/Collider.h"
#include "platform/physics/ShapeField.h"

namespace hw {

// A sphere around `center`; the largest axis of the object's scale scales the radius.
class SphereCollider : public Collider {
public:
    ShapeField<Vector3> center{this, {}};
    ShapeField<float> radius{this, 0.5f};

    ColliderShape shape() const override;
    bool reportsShapeChanges() const override { return true; }
};

}  // namespace hw
