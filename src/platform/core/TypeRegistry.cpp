/*
 * Holds the registered component types and finds them by name or by C++ type. Lookups call Resolve
 * first, which copies inherited fields and operations into each derived type, so callers get full
 * lists without following `base`. The types live in a deque, whose elements stay put when more are
 * appended, so pointers in the maps and with callers remain valid.
 */
#include "platform/core/TypeRegistry.h"

namespace hw {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view opName) const {
    for (const auto& o : operations)
        if (o.name == opName) return &o;
    return nullptr;
}

Component* TypeInfo::FindOn(const GameObject& go) const {
    for (const auto& c : go.components())
        if (isInstance(*c)) return c.get();
    return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
    TypeInfo& info = types_.emplace_back();
    info.name = std::move(name);
    info.type = type;
    byName_[info.name] = &info;
    byType_.emplace(type, &info);
    // A later registration makes the next lookup fold again; entries already copied are then found
    // by name and not doubled.
    resolved_ = false;
    return info;
}

void TypeRegistry::Resolve() const {
    if (resolved_) return;
    resolved_ = true;
    // Registration runs in static initialisation, in no fixed order across files; base
    // types are folded in on first use instead.
    std::unordered_map<const TypeInfo*, bool> done;
    std::function<void(TypeInfo&)> fold = [&](TypeInfo& t) {
        if (done[&t] || !t.base) return;
        // Marked before the recursion, so each type is folded once however many types derive from
        // it.
        done[&t] = true;
        auto it = byType_.find(*t.base);
        if (it == byType_.end()) return;
        // The base is completed first: with C from B from A, B already holds A's entries when C
        // copies from it.
        fold(*it->second);
        // A name the type already has is kept, so its own field wins over the base's.
        for (const auto& f : it->second->fields)
            if (!t.FindField(f.name)) t.fields.push_back(f);
        for (const auto& o : it->second->operations)
            if (!t.FindOperation(o.name)) t.operations.push_back(o);
    };
    for (auto& t : const_cast<std::deque<TypeInfo>&>(types_)) fold(t);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    Resolve();
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    Resolve();
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    Resolve();
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(&t);
    return out;
}

}  // namespace hw
