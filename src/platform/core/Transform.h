#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hw {

enum class Space { World, Self };

// Position, rotation and scale of a GameObject relative to its parent.
class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const;
    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulers, Space space = Space::Self);
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());

    Transform* parent() const { return parent_; }
    // Keeps the world placement by default; a null parent makes it a scene root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform& GetChild(size_t i) const { return *children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    // Direct path below this transform ("a/b/c"), inactive objects included.
    Transform* Find(std::string_view path) const;
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;
    size_t GetSiblingIndex() const;

    // Bumped on every change of this transform or an ancestor's: tells the physics world
    // whether a collider it was told about really moved.
    uint64_t version() const;
    // Whether the World's transform watch follows this transform (see TransformWatch).
    bool followed() const { return followed_; }

private:
    friend class GameObject;
    friend class ObjectLifecycle;
    friend class TransformWatch;
    void Touch();
    void DetachFromParent();

    Transform* parent_ = nullptr;
    uint64_t version_ = 1;
    bool followed_ = false;
    int changedSlot_ = -1;  // in the watch's list of changed transforms
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    std::vector<Transform*> children_;
};

}  // namespace hw
