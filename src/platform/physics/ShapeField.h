#pragma once
#include "platform/core/FieldCodec.h"
#include "platform/physics/Collider.h"

namespace hw {

// A shape field of a collider (a box's size, a sphere's radius...). It reads as its value;
// assigning it tells the physics world, which would otherwise have to compare the shape of
// every collider of the level every frame to find the few that changed.
template <class T>
class ShapeField {
public:
    ShapeField(Collider* owner, T value) : owner_(owner), value_(value) {}
    ShapeField(const ShapeField&) = delete;

    ShapeField& operator=(const T& value) {
        value_ = value;
        owner_->ShapeChanged();
        return *this;
    }
    ShapeField& operator=(const ShapeField& other) { return *this = other.value_; }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }

private:
    Collider* owner_;
    T value_;
};

template <class T>
struct FieldValue<ShapeField<T>> {
    using type = T;
};

}  // namespace hw
