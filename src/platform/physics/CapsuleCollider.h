#pragma once
#include "platform/core/FieldCodec.h"
#include "platform/physics/Collider.h"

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
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleDirection direction = CapsuleDirection::Y;

    ColliderShape shape() const override;
};

}  // namespace hw
