#pragma once
#include "platform/core/FieldCodec.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ShapeField.h"

namespace hw {

enum class CapsuleDirection { X, Y, Z };

template <>
struct EnumNames<CapsuleDirection> {
    static constexpr std::pair<CapsuleDirection, const char*> values[] = {
        {CapsuleDirection::X, "x"}, {CapsuleDirection::Y, "y"}, {CapsuleDirection::Z, "z"}};
};

// A capsule along one local axis; `height` is the total length, both caps included.
class CapsuleCollider : public Collider {
public:
    ShapeField<Vector3> center{this, {}};
    ShapeField<float> radius{this, 0.5f};
    ShapeField<float> height{this, 2.0f};
    ShapeField<CapsuleDirection> direction{this, CapsuleDirection::Y};

    ColliderShape shape() const override;
    bool reportsShapeChanges() const override { return true; }
};

}  // namespace hw
