/*
 * Creates objects, sends their behaviours the activation callbacks and frees them. While an
 * object's constructing_ flag is set its callbacks are held back, until ActivateTree clears the
 * flag for the whole tree. Destroy only queues; ProcessDestroys then runs the callbacks, marks the
 * targets dead, stops their routines, drops them from the frame loop, unlinks them and frees the
 * memory, in that order. Changes that could alter a search raise version_, which tells
 * ObjectFinder to drop its kept answers.
 */
#include "platform/core/ObjectLifecycle.h"

#include <algorithm>

#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace hw {

namespace {
// Summed frame times round; this lets a delay of exactly n frames end in the n-th.
constexpr double kTimeEpsilon = 1e-10;
}  // namespace

// Defined here because deleting the owned objects needs the full GameObject type.
ObjectLifecycle::~ObjectLifecycle() = default;

GameObject& ObjectLifecycle::Create(Scene& scene, std::string name, Transform* parent) {
    return CreateObject(scene, std::move(name), parent,
                        parent && parent->gameObject().constructing_);
}

GameObject& ObjectLifecycle::CreateAsleep(Scene& scene, std::string name, Transform* parent) {
    return CreateObject(scene, std::move(name), parent, true);
}

GameObject& ObjectLifecycle::CreateObject(Scene& scene, std::string name, Transform* parent,
                                          bool constructing) {
    ++version_;
    auto owned = std::unique_ptr<GameObject>(new GameObject(world_, scene, std::move(name)));
    owned->constructing_ = constructing;
    GameObject& go = *owned;
    // The object's place in objects_, taken just before it is appended; EraseObjects relies on it
    // to remove without searching.
    go.worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    go.transform_ =
        &static_cast<Transform&>(go.Attach(std::unique_ptr<Transform>(new Transform), 0));
    if (parent) {
        go.transform_->parent_ = parent;
        parent->children_.push_back(go.transform_);
        // Only the Transform is attached so far, so the parent's state can be copied without
        // notifying anyone.
        go.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        AddRoot(go, scene);
    }
    return go;
}

void ObjectLifecycle::AddRoot(GameObject& object, Scene& scene) {
    object.scene_ = &scene;
    scene.roots_.push_back(&object);
}

// Looks in the list of the scene that scene_ names, so it must run before scene_ is changed. An
// object that is not in the list is ignored.
void ObjectLifecycle::RemoveRoot(GameObject& object) {
    auto& roots = object.scene_->roots_;
    if (auto it = std::find(roots.begin(), roots.end(), &object); it != roots.end())
        roots.erase(it);
}

void ObjectLifecycle::MoveToScene(GameObject& root, Scene& scene) {
    if (root.scene_ == &scene) return;
    ++version_;
    RemoveRoot(root);
    AddRoot(root, scene);
    root.VisitTree(true, [&scene](GameObject& g) { g.scene_ = &scene; });
}

// Copies the object's own scene_ down its subtree, so that field must already name the new scene.
// Activity is then worked out again, as the new parent may differ in it from the old one.
void ObjectLifecycle::OnParentChanged(GameObject& object) {
    Scene* scene = object.scene_;
    object.VisitTree(true, [scene](GameObject& g) { g.scene_ = scene; });
    OnActiveChanged(object);
}

void ObjectLifecycle::OnActiveChanged(GameObject& object) {
    ++version_;
    Transform* parent = object.transform().parent();
    // A root counts as having an active parent, so only its own flag decides.
    SetActiveRecursive(object, parent ? parent->gameObject().activeInHierarchy() : true);
}

void ObjectLifecycle::SetActiveRecursive(GameObject& object, bool parentActive) {
    // Flags for the whole subtree first, so that the notifications see the final state.
    std::vector<GameObject*> changed;
    std::function<void(GameObject&, bool)> update = [&](GameObject& g, bool pa) {
        bool now = pa && g.activeSelf_;
        // Only objects whose effective state flips are notified. If a parent goes from off to on
        // while its child has activeSelf_ false, the child stays off and gets no callback.
        if (now != g.activeInHierarchy_) {
            g.activeInHierarchy_ = now;
            changed.push_back(&g);
        }
        for (Transform* c : g.transform().children()) update(c->gameObject(), now);
    };
    update(object, parentActive);
    std::vector<Behaviour*> deactivated;
    for (GameObject* g : changed) {
        if (g->constructing_) continue;
        // Indexed because a callback may attach components and make the vector reallocate.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(g->components_[i].get());
            if (!b) continue;
            // Read again for each component, since an earlier callback may have switched the
            // object back. SendEnable and SendDisable skip what has already been sent, so nested
            // switches do not double a callback.
            if (g->activeInHierarchy_) {
                Awaken(*b);
                SendEnable(*b);
            } else {
                SendDisable(*b);
                deactivated.push_back(b);
            }
        }
    }
    // Only the subtree's own routines; an OnDisable may have switched an object back on.
    for (Behaviour* b : deactivated)
        if (!b->gameObject().activeInHierarchy()) routines_.StopOwnedBy(*b);
}

void ObjectLifecycle::Awaken(Behaviour& b) {
    if (b.awoken_) return;
    // Set before the call, so that an Awake which leads back here does not run twice.
    b.awoken_ = true;
    b.Awake();
}

void ObjectLifecycle::SendEnable(Behaviour& b) {
    // Checked after Awaken has run, because Awake may have disabled the behaviour or deactivated
    // its object. The enableSent_ flag pairs callbacks: OnDisable comes only after an OnEnable.
    if (b.enableSent_ || !b.enabled_ || !b.gameObject().activeInHierarchy() || !b.alive()) return;
    b.enableSent_ = true;
    b.OnEnable();
}

void ObjectLifecycle::SendDisable(Behaviour& b) {
    if (!b.enableSent_) return;
    b.enableSent_ = false;
    b.OnDisable();
}

void ObjectLifecycle::OnComponentAttached(Component& c, uint32_t callbacks) {
    ++version_;
    c.serial_ = nextSerial_++;
    c.callbacks_ = callbacks;
    // typeid on a reference to a polymorphic object gives its actual class, not Component.
    c.typeInfo_ = TypeRegistry::Instance().Find(typeid(c));
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return;
    loop_.Enlist(*b);
    GameObject& go = c.gameObject();
    // On an object still being built the callbacks wait for ActivateTree; on an inactive one they
    // wait for its activation.
    if (!go.constructing_ && go.activeInHierarchy()) {
        Awaken(*b);
        SendEnable(*b);
    }
}

void ObjectLifecycle::OnBehaviourEnabledChanged(Behaviour& b) {
    ++version_;
    if (b.gameObject().constructing_) return;
    if (b.enabled_) {
        // Awaken does not look at activity itself, so it is tested here; SendEnable makes its own
        // test.
        if (b.gameObject().activeInHierarchy()) Awaken(b);
        SendEnable(b);
    } else {
        SendDisable(b);
    }
}

void ObjectLifecycle::ActivateTree(GameObject& root) {
    // The flags are cleared for the whole tree first, so that if an Awake switches another object
    // of the tree, that object is notified as usual. The second pass visits active objects only;
    // the others get Awake when they are first activated.
    root.VisitTree(true, [](GameObject& g) { g.constructing_ = false; });
    root.VisitTree(false, [this](GameObject& g) {
        for (size_t i = 0; i < g.components_.size(); ++i) {
            if (!g.activeInHierarchy()) return;  // an Awake may deactivate its own object
            if (auto* b = dynamic_cast<Behaviour*>(g.components_[i].get())) {
                Awaken(*b);
                SendEnable(*b);
            }
        }
    });
}

void ObjectLifecycle::EraseObjects(const std::vector<GameObject*>& doomed) {
    for (GameObject* g : doomed) {
        world_.transformWatch().Forget(g->transform());
        size_t idx = g->worldIndex_;
        // The last object takes the freed place. With five objects and idx 1, the one at 4 moves
        // to 1 and its worldIndex_ becomes 1; pop_back then frees the doomed one. If idx is
        // already the last, the swap changes nothing.
        std::swap(objects_[idx], objects_.back());
        objects_[idx]->worldIndex_ = idx;
        objects_.pop_back();
    }
}

// Frees the tree at once, with no OnDisable or OnDestroy. Marking everything dead first lets each
// Ref see that its target is gone.
void ObjectLifecycle::DiscardTree(GameObject& root) {
    ++version_;
    std::vector<GameObject*> tree;
    root.VisitTree(true, [&](GameObject& g) { tree.push_back(&g); });
    for (GameObject* g : tree) {
        for (auto& c : g->components_) c->MarkDead();
        g->MarkDead();
    }
    loop_.DropDead();
    if (!root.transform().parent())
        RemoveRoot(root);
    else
        root.transform().DetachFromParent();
    EraseObjects(tree);
}

void ObjectLifecycle::Destroy(GameObject& object) {
    // A target is queued once however often it is destroyed, and stays alive until the queue is
    // processed.
    if (object.pendingDestroy_ || !object.alive()) return;
    object.pendingDestroy_ = true;
    destroyQueue_.push_back(&object);
}

void ObjectLifecycle::Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component)) {
        Log::Diag("a Transform cannot be destroyed; destroy its GameObject instead");
        return;
    }
    if (component.pendingDestroy_ || !component.alive()) return;
    component.pendingDestroy_ = true;
    destroyQueue_.push_back(&component);
}

void ObjectLifecycle::DestroyAt(Object& target, double time) {
    // The life token is kept beside the raw pointer, so that a target freed before its time can be
    // recognised without touching it.
    timedDestroys_.push_back({&target, target.life(), time});
}

void ObjectLifecycle::ProcessDestroys(double now) {
    std::erase_if(timedDestroys_, [&](const TimedDestroy& d) {
        // Must come before any use of d.target, which may already be freed.
        if (!d.life->alive) return true;
        // A target due at 1.0 goes when `now` is 1e-11 short of it, as the tolerance is 1e-10.
        if (d.time > now + kTimeEpsilon) return false;
        // Destroy only queues and runs no callbacks, so timedDestroys_ cannot change while it is
        // being filtered.
        if (auto* go = dynamic_cast<GameObject*>(d.target))
            Destroy(*go);
        else
            Destroy(static_cast<Component&>(*d.target));
        return true;
    });
    ProcessDestroys();
}

void ObjectLifecycle::ProcessDestroys() {
    if (destroyQueue_.empty()) return;
    ++version_;
    std::vector<GameObject*> doomedObjects;
    std::vector<Component*> doomedComponents;
    // Notifications first: OnDestroy may destroy more, which joins this same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* o = destroyQueue_[i];
        // A queued child whose parent was handled earlier in this pass is already dead. Its memory
        // is still valid, because nothing is freed until the loop is over.
        if (!o->alive()) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            NotifyDestroy(*go, doomedObjects);
        } else {
            auto* c = static_cast<Component*>(o);
            NotifyDestroy(*c);
            doomedComponents.push_back(c);
        }
    }
    destroyQueue_.clear();
    // Runs after all callbacks, so routines started by an OnDisable or OnDestroy are stopped too,
    // and before the components are freed.
    StopRoutinesOf(doomedObjects, doomedComponents);
    loop_.DropDead();
    Unlink(doomedObjects, doomedComponents);
    EraseObjects(doomedObjects);
}

void ObjectLifecycle::StopRoutinesOf(const std::vector<GameObject*>& objects,
                                     const std::vector<Component*>& components) {
    auto stop = [this](Component* c) {
        if (auto* b = dynamic_cast<Behaviour*>(c)) routines_.StopOwnedBy(*b);
    };
    for (GameObject* g : objects)
        for (auto& c : g->components_) stop(c.get());
    for (Component* c : components) stop(c);
}

void ObjectLifecycle::NotifyDestroy(GameObject& object, std::vector<GameObject*>& doomed) {
    // The tree is listed before any callback runs, so callbacks that change parents cannot disturb
    // the walk.
    std::vector<GameObject*> tree;
    object.VisitTree(true, [&](GameObject& g) {
        if (g.alive()) tree.push_back(&g);
    });
    for (GameObject* g : tree) {
        // Every behaviour of the object is disabled before the first OnDestroy, and one that was
        // never awoken gets no OnDestroy.
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) SendDisable(*b);
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) b->OnDestroy();
    }
    // Marked only after the whole tree has been notified, so callbacks still find the tree's other
    // objects alive.
    for (GameObject* g : tree) {
        for (auto& c : g->components_) c->MarkDead();
        g->MarkDead();
        doomed.push_back(g);
    }
}

void ObjectLifecycle::NotifyDestroy(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        SendDisable(*b);
        if (b->awoken_) b->OnDestroy();
    }
    c.MarkDead();
}

void ObjectLifecycle::Unlink(const std::vector<GameObject*>& objects,
                             const std::vector<Component*>& components) {
    for (Component* c : components) {
        GameObject& go = c->gameObject();
        if (!go.alive()) continue;  // goes with its object
        // Erasing the owning pointer frees the component here.
        std::erase_if(go.components_, [c](const auto& p) { return p.get() == c; });
    }
    // Roots leave their scenes' lists in one pass each: a scene unloaded root by root would
    // shift the rest of its list once per root.
    std::vector<Scene*> scenesLosingRoots;
    for (GameObject* g : objects) {
        Transform* parent = g->transform().parent();
        if (!parent) {
            if (std::find(scenesLosingRoots.begin(), scenesLosingRoots.end(), g->scene_) ==
                scenesLosingRoots.end())
                scenesLosingRoots.push_back(g->scene_);
        } else if (parent->gameObject().alive()) {
            // Only the top of a doomed subtree leaves its living parent's list; links between
            // objects that die together are left alone.
            g->transform().DetachFromParent();
        }
    }
    // Relies on NotifyDestroy having marked the doomed roots dead, and must run before
    // EraseObjects frees them.
    for (Scene* scene : scenesLosingRoots)
        std::erase_if(scene->roots_, [](const GameObject* root) { return !root->alive(); });
}

}  // namespace hw
