#include "platform/core/ObjectFinder.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneSwitcher.h"

namespace hw {

void ObjectFinder::ForEachObject(const std::function<void(GameObject&)>& visit,
                                 bool includeInactive) const {
    auto walk = [&](const Scene& s) {
        for (size_t i = 0; i < s.roots().size(); ++i)
            s.roots()[i]->VisitTree(includeInactive, visit);
    };
    for (const auto& s : scenes_.loadedScenes()) walk(*s);
    walk(scenes_.persistentScene());
}

GameObject* ObjectFinder::FindPath(std::string_view path) const {
    const size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    GameObject* found = nullptr;
    auto search = [&](const Scene& s) {
        for (GameObject* r : s.roots()) {
            if (found || r->name() != rootName) continue;
            Transform* t = r->transform().Find(path.substr(slash + 1));
            if (t && t->gameObject().activeInHierarchy()) found = &t->gameObject();
        }
    };
    for (const auto& s : scenes_.loadedScenes()) search(*s);
    search(scenes_.persistentScene());
    return found;
}

GameObject* ObjectFinder::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) return FindPath(nameOrPath);
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& g) {
            if (!found && g.name() == nameOrPath) found = &g;
        },
        false);
    return found;
}

GameObject* ObjectFinder::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& g) {
            if (!found && g.tag() == tag) found = &g;
        },
        false);
    return found;
}

std::vector<GameObject*> ObjectFinder::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject(
        [&](GameObject& g) {
            if (g.tag() == tag) out.push_back(&g);
        },
        false);
    return out;
}

}  // namespace hw
