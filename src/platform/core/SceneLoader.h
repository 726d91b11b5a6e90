#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace hw {

class Prefab;
struct TypeInfo;

// Builds scenes and prefab instances from their JSON form in two passes: every object
// and component first, then references resolved and fields set. Nothing wakes here; on
// any error the objects are discarded and the message names file, object path and field.
class SceneLoader {
public:
    static std::unique_ptr<Scene> Build(World& world, const std::string& path, std::string& error);
    static GameObject* InstantiatePrefab(World& world, const Prefab& prefab, Transform* parent,
                                         std::string& error);

private:
    SceneLoader(World& world, Scene& scene) : world_(world), scene_(scene) {}

    struct PendingFields {
        Component* component;
        const TypeInfo* type;
        const Json* fields;
        const std::string* file;  // the scene's or a prefab's path, which outlive the build
        GameObject* prefabRoot;
    };

    GameObject* CreateObject(const Json& j, Transform* parent, const std::string& file,
                             GameObject* prefabRoot, bool isPrefabRoot);
    GameObject* CreatePrefabInstance(const Json& j, Transform* parent, const std::string& file);
    std::string PrefabChain(const std::string& last = {}) const;
    bool CountObject(const std::string& file, Transform* parent);
    void ApplyObjectKeys(const Json& j, GameObject& go, const std::string& file);
    void AddComponents(const Json& list, GameObject& go, const std::string& file,
                       GameObject* prefabRoot);
    void AddOverrides(const Json& overrides, GameObject& instance, const std::string& file,
                      GameObject* prefabRoot);
    void SetFields();
    void Error(const std::string& file, const GameObject* go, const std::string& what);
    bool Finish(std::string& error);

    World& world_;
    Scene& scene_;
    std::vector<GameObject*> roots_;
    std::vector<PendingFields> pending_;
    std::vector<std::shared_ptr<Prefab>> prefabs_;  // keeps the JSON that pending_ points into
    std::vector<std::string> errors_;
    std::vector<std::string> prefabChain_;  // the prefabs being instantiated, outermost first
    std::size_t objectCount_ = 0;
};

}  // namespace hw
