#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace hw {

class GameObject;
class Rigidbody;
class Transform;

enum class ColliderKind { Box, Sphere, Capsule, Mesh };

// A collider's shape in its object's local space, before the object's scale. The physics
// world compares it with what it built last to notice edits made at run time.
struct ColliderShape {
    ColliderKind kind = ColliderKind::Box;
    Vector3 center;
    Vector3 size{1, 1, 1};  // box: full size
    float radius = 0.5f;    // sphere, capsule
    float height = 2.0f;    // capsule: total height, caps included
    int axis = 1;           // capsule: 0 x, 1 y, 2 z
    bool upright = false;   // capsule stays upright whatever the object's rotation
    const std::vector<Vector3>* vertices = nullptr;  // mesh
    const std::vector<int>* triangles = nullptr;
    uint64_t meshVersion = 0;

    bool operator==(const ColliderShape& o) const;

    static ColliderShape Box(Vector3 center, Vector3 size);
    static ColliderShape Sphere(Vector3 center, float radius);
    static ColliderShape Capsule(Vector3 center, float radius, float height, int axis,
                                 bool upright = false);
};

// Common base of the collider components. A collider takes part in the physics world
// while it is enabled on an active object; it follows its object's transform (scale
// included), layer and tag. Trigger colliders report overlaps instead of blocking.
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // The rigid body this collider moves with (on its object or above), if any.
    Rigidbody* attachedRigidbody() const;

    virtual ColliderShape shape() const = 0;
    // Tells the physics world that shape() changed; it takes the change up at the next frame.
    void ShapeChanged();
    // Whether every change of shape() is told (the fields are ShapeFields); the shapes of
    // the others are compared every frame.
    virtual bool reportsShapeChanges() const { return false; }

    // For the hit records, which may hold no collider.
    static GameObject* ObjectOf(const Collider* c);
    static Transform* TransformOf(const Collider* c);
    static Rigidbody* BodyOf(const Collider* c);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    bool isTrigger_ = false;

private:
    friend class RecordKeeper;
    void* record_ = nullptr;  // the physics world's data while registered
};

}  // namespace hw
