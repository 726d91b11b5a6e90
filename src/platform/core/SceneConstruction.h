#pragma once
#include <string>

namespace hw {

class GameObject;
class Scene;
class Transform;

// What building a scene or a prefab instance may do to the World's objects: make objects
// that stay asleep (no Awake or OnEnable) until their tree is whole, and drop a tree that
// failed to build without any notification.
class SceneConstruction {
public:
    virtual GameObject& CreateAsleep(Scene& scene, std::string name, Transform* parent) = 0;
    virtual void DiscardTree(GameObject& root) = 0;

protected:
    ~SceneConstruction() = default;
};

}  // namespace hw
