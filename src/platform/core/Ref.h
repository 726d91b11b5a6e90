#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Object.h"

namespace hw {

// Logs an error naming the type, then aborts: using a destroyed object is a programming
// error, and carrying on would touch freed memory.
[[noreturn]] void DeadRefAccess(const char* typeName);

// A weak reference to a GameObject or a component. It tests false once its target has
// been destroyed (the end of the frame in which Destroy was called).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : life_(p ? p->life() : nullptr), ptr_(p) {}
    Ref(T& p) : life_(p.life()), ptr_(&p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.get()) {}

    explicit operator bool() const { return ptr_ && life_->alive; }
    T* get() const { return *this ? ptr_ : nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!*this) DeadRefAccess(typeid(T).name());
        return *ptr_;
    }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    // A dead Ref equals an empty one, as both test false.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return !*this; }
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    std::shared_ptr<ObjectLife> life_;
    T* ptr_ = nullptr;
};

}  // namespace hw
