/*
 * Reads a value out of the running World by its written name and compares such values as JSON.
 * Find turns the path and "Type.member" into pointers, and Read follows them; both return an error
 * text, empty on success. The pointers are raw, so a probe is good only while its object lives.
 */
#include "app/FieldProbe.h"

#include <cmath>

#include "platform/core/ResolveContext.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace hw {

std::string FieldProbe::Find(World& world, const std::string& path,
                             const std::string& typeDotMember, FieldProbe& out) {
    out = FieldProbe();
    ResolveContext ctx{&world, nullptr, nullptr, &world.activeScene()};
    std::string error;
    out.object = ResolvePath(ctx, path, error);
    if (!out.object) return error;
    // Splits at the first dot, so any later dot stays in the member's name. Whether the member
    // exists is only checked by Read.
    size_t dot = typeDotMember.find('.');
    if (dot == std::string::npos) return "\"" + typeDotMember + "\" must be Type.Member";
    std::string typeName = typeDotMember.substr(0, dot);
    out.member = typeDotMember.substr(dot + 1);
    if (typeName == "GameObject") return {};
    out.type = TypeRegistry::Instance().Find(typeName);
    if (!out.type) return "unknown component type \"" + typeName + "\"";
    out.component = out.type->FindOn(*out.object);
    if (!out.component) return "\"" + path + "\" has no " + typeName;
    return {};
}

std::string FieldProbe::Read(Json& out) const {
    if (!type) {
        // Whether a panel shows: an object's own switch, and with its parents'.
        if (member == "activeSelf")
            out = object->activeSelf();
        else if (member == "activeInHierarchy")
            out = object->activeInHierarchy();
        else
            return "GameObject has no field \"" + member + "\" (activeSelf, activeInHierarchy)";
        return {};
    }
    const FieldInfo* f = type->FindField(member);
    if (!f) return type->name + " has no field \"" + member + "\"";
    out = f->write(*component);
    return {};
}

// Arrays are compared element by element with the same tolerance, so [1, 2] matches [1.00005, 2]
// at 1e-4. JSON objects must be exactly equal, numbers inside them included.
bool JsonNear(const Json& a, const Json& b, double tolerance) {
    if (a.is_number() && b.is_number())
        return std::fabs(a.get<double>() - b.get<double>()) <= tolerance;
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!JsonNear(a[i], b[i], tolerance)) return false;
        return true;
    }
    return a == b;
}

}  // namespace hw
