#pragma once
#include <functional>
#include <string_view>
#include <vector>

namespace hw {

class GameObject;
class SceneSwitcher;

// Searches across the World's scenes, always in hierarchy order: the loaded scenes, then
// the persistent scene.
class ObjectFinder {
public:
    explicit ObjectFinder(const SceneSwitcher& scenes) : scenes_(scenes) {}

    void ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive) const;
    // A name, or a path with '/' from a scene root, among active objects.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;

private:
    GameObject* FindPath(std::string_view path) const;

    const SceneSwitcher& scenes_;
};

}  // namespace hw
