#pragma once
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace hw {

// The component as T if it is exactly a T (not a subclass). Compares the registry records
// the components carry, which is far cheaper than a dynamic cast on every component of a
// level in every frame.
template <class T>
T* AsExactly(Component* c) {
    static const TypeInfo* const info = TypeRegistry::Instance().Find(typeid(T));
    return info && c->typeInfo() == info ? static_cast<T*>(c) : nullptr;
}

}  // namespace hw
