#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace hw {

class Scene;
class World;

// A scene object: name, tag, layer, active flag, a Transform and ordered components.
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    bool isStatic() const { return static_; }
    void SetStatic(bool s) { static_ = s; }
    std::string typeName() const override { return "GameObject"; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Takes effect at once: OnEnable / OnDisable run inside this call, and deactivation
    // stops the routines of every behaviour below.
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    World& world() const { return *world_; }
    // "Root/Child/Object" from the scene root.
    std::string path() const;
    // This object, then its children in order, depth first; inactive ones skipped (with
    // what is below them) unless asked. The visitor may add children.
    void VisitTree(bool includeInactive, const std::function<void(GameObject&)>& visit);
    // The first object of that walk that `match` accepts; the walk stops there.
    GameObject* FindInTree(bool includeInactive, const std::function<bool(GameObject&)>& match);

    template <class T>
    T& AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // The same, as handles that turn empty when a component goes.
    template <class T>
    std::vector<Ref<T>> ComponentRefs() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Searches of the current World, in hierarchy order (loaded scenes, then the
    // persistent scene). Find takes a name, or a path with '/', among active objects.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class ObjectLifecycle;
    friend class Transform;
    GameObject(World& world, Scene& scene, std::string name);
    Component& Attach(std::unique_ptr<Component> c, uint32_t callbacks);
    template <class T, class F>
    void VisitChildren(bool includeInactive, F&& f) const;

    World* world_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool static_ = false;
    bool pendingDestroy_ = false;
    bool constructing_ = false;  // loading: no Awake / OnEnable until the scene is built
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    size_t worldIndex_ = 0;
};

// Which per-frame calls T overrides, read from its member pointers at compile time.
template <class T>
constexpr uint32_t CallbacksOf() {
    uint32_t bits = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Behaviour::Update)>)
            bits |= kCallsUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Behaviour::FixedUpdate)>)
            bits |= kCallsFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Behaviour::LateUpdate)>)
            bits |= kCallsLateUpdate;
    }
    return bits;
}

template <class T>
T& GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(Attach(std::make_unique<T>(), CallbacksOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
std::vector<Ref<T>> GameObject::ComponentRefs() const {
    std::vector<Ref<T>> out;
    for (T* t : GetComponents<T>()) out.emplace_back(t);
    return out;
}

template <class T, class F>
void GameObject::VisitChildren(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) f(t);
    for (Transform* child : transform_->children())
        child->gameObject().VisitChildren<T>(includeInactive, f);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitChildren<T>(includeInactive, [&](T* t) {
        if (!found) found = t;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitChildren<T>(includeInactive, [&](T* t) { out.push_back(t); });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject().GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject().GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject().GetComponentInParent<T>();
}

}  // namespace hw
