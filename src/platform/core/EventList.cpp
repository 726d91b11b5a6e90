#include "platform/core/EventList.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace hw {

namespace {
struct Call {
    std::string type;
    std::string op;
};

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
    entries_.push_back({std::move(target), std::move(call), std::move(arg)});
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
    ResolveContext ctx{world, owner, prefabRoot_.get(),
                       owner ? &owner->scene() : (world ? &world->activeScene() : nullptr)};
    std::string error;
    GameObject* target = ResolvePath(ctx, e.target, error);
    if (!target) {
        Log::Diag("event skipped: " + e.call + " on " + error);
        return;
    }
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
    if (!op->invoke(*c, op->argKind.empty() ? nullptr : arg, ctx, error))
        Log::Diag("event skipped: " + e.call + ": " + error);
}

bool EventList::Read(const Json& j, const ResolveContext& ctx, std::string& error) {
    if (!j.is_array()) return error = "expected a list of calls", false;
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
            if (key != "target" && key != "call" && key != "arg")
                return fail("unknown key \"" + key + "\"");
        Entry e{item["target"].get<std::string>(), item["call"].get<std::string>(),
                item.value("arg", Json())};
        Call call;
        if (!SplitCall(e.call, call)) return fail("\"call\" must be \"Type.Operation\"");
        std::string why;
        GameObject* target = ResolvePath(ctx, e.target, why);
        if (!target) return fail(why);
        if (IsSetActive(call)) {
            if (!e.arg.is_boolean())
                return fail("GameObject.SetActive needs \"arg\": true or false");
        } else {
            const TypeInfo* type = TypeRegistry::Instance().Find(call.type);
            if (!type) return fail("unknown component type \"" + call.type + "\"");
            const OperationInfo* op = type->FindOperation(call.op);
            if (!op) return fail(call.type + " has no operation \"" + call.op + "\"");
            if (!type->FindOn(*target)) return fail("\"" + e.target + "\" has no " + call.type);
            if (op->argKind.empty() && !e.arg.is_null()) return fail(e.call + " takes no argument");
            if (!op->argKind.empty() && !e.arg.is_null() && !op->checkArg(e.arg, ctx, why))
                return fail("\"arg\": " + why);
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
        a.push_back(item);
    }
    return a;
}

}  // namespace hw
