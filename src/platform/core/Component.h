#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace hw {

class GameObject;
class Transform;
class World;
struct TypeInfo;

// Which per-frame calls a type overrides, so the frame loop calls only those.
enum CallbackBits : uint32_t {
    kCallsUpdate = 1u << 0,
    kCallsFixedUpdate = 1u << 1,
    kCallsLateUpdate = 1u << 2,
};

// A part of a GameObject. Engine and game components derive from Behaviour; Transform
// is the one plain component.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;
    std::string typeName() const override;
    const TypeInfo* typeInfo() const { return typeInfo_; }
    uint64_t creationSerial() const { return serial_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    Component() = default;

private:
    friend class ObjectLifecycle;
    friend class FrameLoop;
    friend class GameObject;

    GameObject* gameObject_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    uint64_t serial_ = 0;
    uint32_t callbacks_ = 0;
    bool pendingDestroy_ = false;
};

}  // namespace hw
