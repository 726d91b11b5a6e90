#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace hw {

// Shared between an object and every Ref to it; outlives the object so that a Ref can
// tell that its target is gone.
struct ObjectLife {
    bool alive = true;
};

// Base of GameObject and Component: identity and the life token that Refs watch.
class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool alive() const { return life_->alive; }
    const std::shared_ptr<ObjectLife>& life() const { return life_; }
    uint64_t instanceId() const { return id_; }
    virtual std::string typeName() const = 0;

protected:
    Object();

private:
    friend class ObjectLifecycle;
    void MarkDead() { life_->alive = false; }

    std::shared_ptr<ObjectLife> life_;
    uint64_t id_;
};

}  // namespace hw
