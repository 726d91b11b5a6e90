/*
 * Keeps a scene object's own state and passes changes on to its World, whose lifecycle reacts to
 * new tags, active flags and components. Parent and child links live in the Transform, so the path
 * and the tree walks go through it and back to each game object. The static searches forward to
 * the current World, which must exist when they are called.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace hw {

GameObject::GameObject(World& world, Scene& scene, std::string name)
    : world_(&world), scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
    tag_ = std::move(tag);
    world_->lifecycle().OnTagChanged();
}

// Only the low five bits count, which keeps the layer in 0 to 31: 33 is stored as 1, and setting
// 33 on layer 1 changes nothing.
void GameObject::SetLayer(int layer) {
    if (layer_ == (layer & 31)) return;
    layer_ = layer & 31;
    if (transform_->followed_) world_->transformWatch().Changed(*transform_);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->lifecycle().OnActiveChanged(*this);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (Transform* t = transform_->parent(); t; t = t->parent())
        p = t->gameObject().name() + "/" + p;
    return p;
}

void GameObject::VisitTree(bool includeInactive, const std::function<void(GameObject&)>& visit) {
    if (!includeInactive && !activeInHierarchy_) return;
    visit(*this);
    // Index, so that children added by the visitor keep the walk valid.
    for (size_t i = 0; i < transform_->childCount(); ++i)
        transform_->GetChild(i).gameObject().VisitTree(includeInactive, visit);
}

GameObject* GameObject::FindInTree(bool includeInactive,
                                   const std::function<bool(GameObject&)>& match) {
    // An inactive object ends the search of its whole branch before `match` sees it.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (match(*this)) return this;
    for (size_t i = 0; i < transform_->childCount(); ++i)
        if (GameObject* found =
                transform_->GetChild(i).gameObject().FindInTree(includeInactive, match))
            return found;
    return nullptr;
}

Component& GameObject::Attach(std::unique_ptr<Component> c, uint32_t callbacks) {
    // Taken before the move empties `c`; it stays good when the vector grows, since only the
    // owning pointers move.
    Component& ref = *c;
    ref.gameObject_ = this;
    components_.push_back(std::move(c));
    // Comes last, so that the lifecycle finds the component already owned and linked to its
    // object.
    world_->lifecycle().OnComponentAttached(ref, callbacks);
    return ref;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    return World::Current()->Find(nameOrPath);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return World::Current()->FindWithTag(tag);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return World::Current()->FindAllWithTag(tag);
}

}  // namespace hw
