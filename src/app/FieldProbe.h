#pragma once
#include <string>

#include "platform/core/FieldCodec.h"

namespace hw {

class Component;
class GameObject;
struct TypeInfo;
class World;

// A registered member of a component, found by an object path from the active scene's
// root and "Type.member", as run scripts and walkthroughs name them.
struct FieldProbe {
    GameObject* object = nullptr;
    Component* component = nullptr;
    const TypeInfo* type = nullptr;  // null for "GameObject.member"
    std::string member;

    // An error naming what is missing, empty when found.
    static std::string Find(World& world, const std::string& path, const std::string& typeDotMember,
                            FieldProbe& out);
    // The field's value as JSON; an error when the type has no such field. An object itself
    // ("GameObject.member") tells activeSelf and activeInHierarchy.
    std::string Read(Json& out) const;
};

// JSON values compared as the game would see them: numbers within a tolerance.
bool JsonNear(const Json& a, const Json& b, double tolerance);

}  // namespace hw
