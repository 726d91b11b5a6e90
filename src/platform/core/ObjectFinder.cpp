/*
 * Searches objects by walking scene roots and their trees. Answers by tag and by component type
 * are kept, misses included, and thrown away once the lifecycle's version number differs from the
 * one they were found under. Searches by name or path, and those for all objects with a tag, walk
 * the scenes every time.
 */
#include "platform/core/ObjectFinder.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectLifecycle.h"
#include "platform/core/SceneSwitcher.h"

namespace hw {

void ObjectFinder::ForEachObject(const std::function<void(GameObject&)>& visit,
                                 bool includeInactive) const {
    auto walk = [&](const Scene& s) {
        // Indexed, with the size read again each round, because a visit may add roots and so
        // invalidate iterators.
        for (size_t i = 0; i < s.roots().size(); ++i)
            s.roots()[i]->VisitTree(includeInactive, visit);
    };
    for (const auto& s : scenes_.loadedScenes()) walk(*s);
    walk(scenes_.persistentScene());
}

GameObject* ObjectFinder::FindFirst(const std::function<bool(GameObject&)>& match,
                                    bool includeInactive) const {
    auto search = [&](const Scene& s) -> GameObject* {
        for (GameObject* root : s.roots())
            if (GameObject* found = root->FindInTree(includeInactive, match)) return found;
        return nullptr;
    };
    for (const auto& s : scenes_.loadedScenes())
        if (GameObject* found = search(*s)) return found;
    return search(scenes_.persistentScene());
}

// Splits at the first slash: "A/B/C" looks for roots named "A" and asks each one's transform for
// "B/C". A root where that fails, or leads to an inactive object, does not end the search, since a
// later root may have the same name.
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
    return FindFirst([&](GameObject& g) { return g.name() == nameOrPath; }, false);
}

void ObjectFinder::ForgetIfChanged() const {
    // The lifecycle's version starts at 1 and answersVersion_ at 0, so the first call always gets
    // past this test.
    if (answersVersion_ == lifecycle_.version()) return;
    answersVersion_ = lifecycle_.version();
    tagAnswers_.clear();
    typeAnswers_.clear();
}

GameObject* ObjectFinder::FindWithTag(std::string_view tag) const {
    ForgetIfChanged();
    for (const auto& [known, object] : tagAnswers_)
        if (known == tag) return object;
    GameObject* found = FindFirst([&](GameObject& g) { return g.tag() == tag; }, false);
    // A null answer is stored too, so asking for an absent tag costs one walk per version.
    tagAnswers_.emplace_back(std::string(tag), found);
    return found;
}

Component* ObjectFinder::FindComponent(std::type_index type, bool includeInactive,
                                       Component* (*component)(GameObject&)) const {
    ForgetIfChanged();
    // The flag is part of the key because an inactive object may come first in one search and be
    // skipped in the other.
    const std::pair key{type, includeInactive};
    for (const auto& [known, found] : typeAnswers_)
        if (known == key) return found;
    Component* found = nullptr;
    // FindFirst returns the object, so the test itself catches the component in `found`. After a
    // miss the last assignment has left it null.
    FindFirst([&](GameObject& g) { return (found = component(g)) != nullptr; }, includeInactive);
    typeAnswers_.emplace_back(key, found);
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
