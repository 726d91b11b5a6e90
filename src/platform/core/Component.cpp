/*
 * Answers a component's questions from the GameObject it sits on, so these accessors need
 * gameObject_ set, and ends the program when a dead Ref is used.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace hw {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
World& Component::world() const {
    return gameObject_->world();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

std::string Component::typeName() const {
    // Without type info, the object's dynamic type gives the name, so a subclass shows its own.
    if (typeInfo_) return typeInfo_->name;
    return DemangledName(typeid(*this));
}

// Does not return: the message is written out first, then abort ends the process without
// unwinding.
void DeadRefAccess(const char* typeName) {
    std::string msg =
        std::string("access to a destroyed object through a Ref<") + DemangledName(typeName) + ">";
    Log::Error(msg);
    std::fprintf(stderr, "%s\n", msg.c_str());
    std::abort();
}

}  // namespace hw
