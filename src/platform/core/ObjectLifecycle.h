#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneConstruction.h"

namespace hw {

class Behaviour;
class Component;
class FrameLoop;
class RoutineScheduler;
class World;

// Owns the World's objects from creation to their end: the notifications on activation
// and enabling, the destroys carried out at the end of a frame, and the trees that scene
// building makes asleep and wakes (or discards) once built.
class ObjectLifecycle final : public SceneConstruction {
public:
    ObjectLifecycle(World& world, FrameLoop& loop, RoutineScheduler& routines)
        : world_(world), loop_(loop), routines_(routines) {}
    ~ObjectLifecycle();

    // Under a parent that is still being built, the object is built with it.
    GameObject& Create(Scene& scene, std::string name, Transform* parent);
    GameObject& CreateAsleep(Scene& scene, std::string name, Transform* parent) override;
    void DiscardTree(GameObject& root) override;
    // Runs Awake / OnEnable for a freshly built tree, in hierarchy order.
    void ActivateTree(GameObject& root);

    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Held here, not by the caller, so the destroy still happens if the caller is gone.
    void DestroyAt(Object& target, double time);
    // Destroys what is due by `now` and what was destroyed this frame.
    void ProcessDestroys(double now);
    void ProcessDestroys();
    void MoveToScene(GameObject& root, Scene& scene);

    // Told by the objects themselves.
    void AddRoot(GameObject& object, Scene& scene);
    void RemoveRoot(GameObject& object);
    void OnParentChanged(GameObject& object);
    void OnActiveChanged(GameObject& object);
    void OnComponentAttached(Component& component, uint32_t callbacks);
    void OnBehaviourEnabledChanged(Behaviour& behaviour);
    void OnTagChanged() { ++version_; }

    // Changes whenever what a search by tag, activity or component finds may have changed:
    // objects and components made or destroyed, tags, activity, enabling, parents, scenes.
    uint64_t version() const { return version_; }

private:
    GameObject& CreateObject(Scene& scene, std::string name, Transform* parent, bool constructing);
    void SetActiveRecursive(GameObject& object, bool parentActive);
    void NotifyDestroy(GameObject& object, std::vector<GameObject*>& doomed);
    void NotifyDestroy(Component& component);
    void StopRoutinesOf(const std::vector<GameObject*>& objects,
                        const std::vector<Component*>& components);
    void Unlink(const std::vector<GameObject*>& objects, const std::vector<Component*>& components);
    // Frees objects whose notifications are done (swap-and-pop from the owning list).
    void EraseObjects(const std::vector<GameObject*>& doomed);
    void Awaken(Behaviour& b);
    void SendEnable(Behaviour& b);
    void SendDisable(Behaviour& b);

    World& world_;
    FrameLoop& loop_;
    RoutineScheduler& routines_;
    uint64_t nextSerial_ = 1;
    uint64_t version_ = 1;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Object*> destroyQueue_;
    struct TimedDestroy {
        Object* target;
        std::shared_ptr<ObjectLife> life;
        double time;
    };
    std::vector<TimedDestroy> timedDestroys_;
};

}  // namespace hw
