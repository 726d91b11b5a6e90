#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace hw {

struct FieldInfo {
    std::string name;
    std::string kind;
    std::function<bool(Component&, const Json&, const ResolveContext&, std::string&)> read;
    std::function<Json(const Component&)> write;
};

struct OperationInfo {
    std::string name;
    std::vector<std::string> argKinds;  // one per argument; empty: takes none
    // Calls the operation; `arg` is null for one without an argument, the value for one
    // argument, and a list of values for two or more.
    std::function<bool(Component&, const Json* arg, const ResolveContext&, std::string&)> invoke;
    // Checks an argument (or the list of them) at load time without calling anything.
    std::function<bool(const Json&, const ResolveContext&, std::string&)> checkArg;
};

// What the registry knows of one component type: the single source for scene loading,
// event lists, scripted calls and the validator.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    int executionOrder = 0;
    std::function<Component&(GameObject&)> add;
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::optional<std::type_index> base;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationInfo* FindOperation(std::string_view opName) const;
    // The first component of this type (or a type derived from it) on the object.
    Component* FindOn(const GameObject& go) const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T>
    static bool Register(const char* name, void (*describe)(TypeBuilder<T>&));

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    std::vector<const TypeInfo*> All() const;

private:
    TypeInfo& Add(std::string name, std::type_index type);
    void Resolve() const;  // folds base types' fields and operations in, once

    // Looked up by string_view without making a string of it (a scene load asks per component).
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::deque<TypeInfo> types_;
    std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    mutable bool resolved_ = false;
};

}  // namespace hw

#include "platform/core/TypeBuilder.h"

namespace hw {

template <class T>
bool TypeRegistry::Register(const char* name, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo& info = Instance().Add(name, typeid(T));
    info.add = [](GameObject& go) -> Component& { return go.AddComponent<T>(); };
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    TypeBuilder<T> builder(info);
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        builder.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
        builder.Operation("SetEnabled", &Behaviour::SetEnabled);
    }
    describe(builder);
    return true;
}

// Registers component type T under its own name, in T's source file and inside T's own
// namespace (everything the macro names is fully qualified):
//   namespace ward {
//   HW_REGISTER_COMPONENT(objDoor) { t.Field("speed", &objDoor::speed); }
//   }
#define HW_REGISTER_COMPONENT(T)                              \
    static void hwDescribe_##T(::hw::TypeBuilder<T>&);        \
    [[maybe_unused]] static const bool hwRegistered_##T =     \
        ::hw::TypeRegistry::Register<T>(#T, &hwDescribe_##T); \
    static void hwDescribe_##T([[maybe_unused]] ::hw::TypeBuilder<T>& t)

}  // namespace hw
