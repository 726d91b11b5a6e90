#pragma once
#include <string>
#include <string_view>

namespace hw {

class GameObject;
class Scene;
class World;

// Where a reference in a scene file, prefab or event list is resolved from.
//  "."  the object itself;  "./a/b" (or "../x") relative to it;
//  "A/B/C" from the prefab's root when written inside a prefab, else from the scene root.
struct ResolveContext {
    World* world = nullptr;
    GameObject* self = nullptr;
    GameObject* prefabRoot = nullptr;
    Scene* scene = nullptr;
};

// Returns the object, or null with `error` saying which path did not resolve.
GameObject* ResolvePath(const ResolveContext& ctx, std::string_view path, std::string& error);

}  // namespace hw
