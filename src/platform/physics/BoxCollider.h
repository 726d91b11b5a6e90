#pragma once
#include "platform/physics/Collider.h"
#include "platform/physics/ShapeField.h"

namespace hw {

// An oriented box: `size` is the full size in local units, around `center`.
class BoxCollider : public Collider {
public:
    ShapeField<Vector3> center{this, {}};
    ShapeField<Vector3> size{this, {1, 1, 1}};

    ColliderShape shape() const override;
    bool reportsShapeChanges() const override { return true; }
};

}  // namespace hw
