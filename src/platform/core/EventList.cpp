/*
 * Keeps calls as text and turns them into real ones only when invoked: the target path is
 * resolved, the type and operation are looked up by name, and the operation gets its argument as
 * JSON. Read makes the same lookups beforehand and refuses a list that does not fit, while entries
 * from Add or AddWithArgs are first checked when they run. An entry that cannot be carried out
 * costs a diagnostic line and the loop goes on to the next. Read or SetContext supplies the owner
 * and prefab root that paths are resolved against.
 */
#include "platform/core/EventList.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace hw {

namespace {
struct Call {
    std::string type;
    std::string op;
};

// Splits at the first dot: "Door.Open" gives "Door" and "Open", and "A.B.C" gives "A" and "B.C".
// With no dot, or nothing on one side of it, out is left as it was.
bool SplitCall(const std::string& call, Call& out) {
    size_t dot = call.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == call.size()) return false;
    out = {call.substr(0, dot), call.substr(dot + 1)};
    return true;
}

// GameObject.SetActive is the one call on an object rather than on a component.
bool IsSetActive(const Call& c) {
    return c.type == "GameObject" && c.op == "SetActive";
}
}  // namespace

void EventList::Add(std::string target, std::string call, Json arg) {
    entries_.push_back({std::move(target), std::move(call), std::move(arg), nullptr});
}

void EventList::AddWithArgs(std::string target, std::string call, Json args) {
    entries_.push_back({std::move(target), std::move(call), nullptr, std::move(args)});
}

void EventList::SetContext(GameObject* owner, GameObject* prefabRoot) {
    owner_ = owner;
    prefabRoot_ = prefabRoot;
}

void EventList::Invoke() const {
    for (const auto& e : entries_) InvokeEntry(e, nullptr);
}

void EventList::Invoke(const Json& passed) const {
    for (const auto& e : entries_) InvokeEntry(e, &passed);
}

void EventList::InvokeEntry(const Entry& e, const Json* passed) const {
    World* world = World::Current();
    GameObject* owner = owner_.get();
    // The scene is the owner's; without a living owner the World's active scene serves, and with
    // no World either it is null.
    ResolveContext ctx{world, owner, prefabRoot_.get(),
                       owner ? &owner->scene() : (world ? &world->activeScene() : nullptr)};
    std::string error;
    GameObject* target = ResolvePath(ctx, e.target, error);
    if (!target) {
        Log::Diag("event skipped: " + e.call + " on " + error);
        return;
    }
    // The entry's own argument wins; a passed value only fills in for a null one.
    const Json* arg = e.arg.is_null() ? passed : &e.arg;
    Call call;
    SplitCall(e.call, call);
    if (IsSetActive(call)) {
        if (arg && arg->is_boolean())
            target->SetActive(arg->get<bool>());
        else
            Log::Diag("event skipped: GameObject.SetActive needs true or false");
        return;
    }
    const TypeInfo* type = TypeRegistry::Instance().Find(call.type);
    const OperationInfo* op = type ? type->FindOperation(call.op) : nullptr;
    Component* c = type ? type->FindOn(*target) : nullptr;
    if (!op || !c) {
        Log::Diag("event skipped: \"" + target->path() + "\" has no " + e.call);
        return;
    }
    // An argument naming an object resolves like the target, from the list's owner.
    const size_t n = op->argKinds.size();
    // With no parameters a passed value is dropped; with one, the operation gets the entry's
    // argument or else the passed value. With two or more, only the entry's own args list counts,
    // so a passed value never reaches such an operation.
    const Json* given = n == 0 ? nullptr : n == 1 ? arg : e.args.is_null() ? nullptr : &e.args;
    if (!op->invoke(*c, given, ctx, error)) Log::Diag("event skipped: " + e.call + ": " + error);
}

namespace {
// Empty when the entry's type, operation and arguments fit its target.
std::string CheckArguments(const EventList::Entry& e, const ResolveContext& ctx,
                           const GameObject& target) {
    Call call;
    SplitCall(e.call, call);
    const TypeInfo* type = TypeRegistry::Instance().Find(call.type);
    if (!type) return "unknown component type \"" + call.type + "\"";
    const OperationInfo* op = type->FindOperation(call.op);
    if (!op) return call.type + " has no operation \"" + call.op + "\"";
    if (!type->FindOn(target)) return "\"" + e.target + "\" has no " + call.type;
    const size_t n = op->argKinds.size();
    std::string why;
    if (n == 0 && !(e.arg.is_null() && e.args.is_null())) return e.call + " takes no argument";
    // A missing argument is accepted here, since Invoke may be handed the value later.
    if (n == 1) {
        if (!e.args.is_null()) return e.call + " takes one \"arg\", not \"args\"";
        if (!e.arg.is_null() && !op->checkArg(e.arg, ctx, why)) return "\"arg\": " + why;
    }
    if (n >= 2) {
        if (e.args.is_null())
            return e.call + " takes \"args\": a list of " + std::to_string(n) + " values";
        if (!op->checkArg(e.args, ctx, why)) return "\"args\": " + why;
    }
    return {};
}
}  // namespace

bool EventList::Read(const Json& j, const ResolveContext& ctx, std::string& error) {
    if (!j.is_array()) return error = "expected a list of calls", false;
    // Entries gather here and replace the list only after the last one fits, so a failed Read
    // leaves the old list and context in force.
    std::vector<Entry> entries;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& item = j[i];
        auto fail = [&](const std::string& what) {
            error = "call " + std::to_string(i) + ": " + what;
            return false;
        };
        if (!item.is_object() || !item.contains("target") || !item["target"].is_string() ||
            !item.contains("call") || !item["call"].is_string())
            return fail("needs \"target\" and \"call\" strings");
        for (auto& [key, v] : item.items())
            if (key != "target" && key != "call" && key != "arg" && key != "args")
                return fail("unknown key \"" + key + "\"");
        // A missing key reads as null, so writing null is the same as leaving the argument out.
        Entry e{item["target"].get<std::string>(), item["call"].get<std::string>(),
                item.value("arg", Json()), item.value("args", Json())};
        if (!e.arg.is_null() && !e.args.is_null())
            return fail("takes \"arg\" or \"args\", not both");
        Call call;
        if (!SplitCall(e.call, call)) return fail("\"call\" must be \"Type.Operation\"");
        std::string why;
        // This only proves that the path resolves now; the entry keeps the path text, and Invoke
        // resolves it afresh.
        GameObject* target = ResolvePath(ctx, e.target, why);
        if (!target) return fail(why);
        if (IsSetActive(call)) {
            // Stricter than Invoke, which would also take a passed boolean: a list that is read
            // must carry its own.
            if (!e.arg.is_boolean())
                return fail("GameObject.SetActive needs \"arg\": true or false");
        } else if (auto err = CheckArguments(e, ctx, *target); !err.empty()) {
            return fail(err);
        }
        entries.push_back(std::move(e));
    }
    entries_ = std::move(entries);
    owner_ = ctx.self;
    prefabRoot_ = ctx.prefabRoot;
    return true;
}

Json EventList::Write() const {
    Json a = Json::array();
    for (const auto& e : entries_) {
        Json item = {{"target", e.target}, {"call", e.call}};
        if (!e.arg.is_null()) item["arg"] = e.arg;
        if (!e.args.is_null()) item["args"] = e.args;
        a.push_back(item);
    }
    return a;
}

}  // namespace hw
