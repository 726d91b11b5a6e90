#pragma once
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace hw {

// A configurable list of calls, set in scene files as
//   [ { "target": PATH, "call": "Type.Operation", "arg": VALUE }, ... ]
// where an operation of two or more arguments takes "args": [VALUE, VALUE, ...] instead.
// Invoked entry by entry in order; each target is resolved when invoked, and entries
// whose target is gone are skipped with a diagnostic line. "GameObject.SetActive" is
// available on every object.
class EventList {
public:
    struct Entry {
        std::string target;
        std::string call;
        Json arg;   // null: no argument of its own
        Json args;  // the list for an operation of several arguments, else null
    };

    void Invoke() const;
    // `passed` goes to entries that have no argument of their own (a joystick's deflection).
    void Invoke(const Json& passed) const;
    template <class V>
    void InvokeWith(const V& value) const {
        Invoke(FieldCodec<V>::Write(value));
    }

    // For lists built in code; `context` is the object "." refers to.
    void Add(std::string target, std::string call, Json arg = nullptr);
    void AddWithArgs(std::string target, std::string call, Json args);
    void SetContext(GameObject* owner, GameObject* prefabRoot = nullptr);
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

    // Reads and checks a list: known type and operation, a target that resolves, an
    // argument of the right kind, or a list with one value of the right kind per argument.
    bool Read(const Json& j, const ResolveContext& ctx, std::string& error);
    Json Write() const;

private:
    void InvokeEntry(const Entry& e, const Json* passed) const;

    std::vector<Entry> entries_;
    Ref<GameObject> owner_;
    Ref<GameObject> prefabRoot_;
};

template <>
struct FieldCodec<EventList> {
    static constexpr bool supported = true;
    static std::string Kind() { return "event list"; }
    static bool Read(const Json& j, EventList& out, const ResolveContext& ctx, std::string& err) {
        return out.Read(j, ctx, err);
    }
    static Json Write(const EventList& e) { return e.Write(); }
};

}  // namespace hw
