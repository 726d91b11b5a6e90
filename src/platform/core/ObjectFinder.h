#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace hw {

class Component;
class GameObject;
class ObjectLifecycle;
class SceneSwitcher;

// Searches across the World's scenes, always in hierarchy order: the loaded scenes, then
// the persistent scene.
class ObjectFinder {
public:
    ObjectFinder(const SceneSwitcher& scenes, const ObjectLifecycle& lifecycle)
        : scenes_(scenes), lifecycle_(lifecycle) {}

    void ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive) const;
    // The first object in that order that `match` accepts.
    GameObject* FindFirst(const std::function<bool(GameObject&)>& match,
                          bool includeInactive) const;
    // A name, or a path with '/' from a scene root, among active objects.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // The first object's first component of `type` that `component` finds on it; the answer
    // is kept until the hierarchy changes.
    Component* FindComponent(std::type_index type, bool includeInactive,
                             Component* (*component)(GameObject&)) const;

private:
    GameObject* FindPath(std::string_view path) const;
    // Answers of the searches made since the hierarchy last changed: game code and the
    // bot ask for the same few tags and types every frame.
    void ForgetIfChanged() const;

    const SceneSwitcher& scenes_;
    const ObjectLifecycle& lifecycle_;
    mutable uint64_t answersVersion_ = 0;
    mutable std::vector<std::pair<std::string, GameObject*>> tagAnswers_;
    mutable std::vector<std::pair<std::pair<std::type_index, bool>, Component*>> typeAnswers_;
};

}  // namespace hw
