/*
 * Calls, loads and saves listeners that name a component method as text. ReadPersistentCalls fills
 * a list from JSON and defers the check of each method until references are resolved;
 * InvokePersistent looks the method up by name at call time, and WritePersistentCalls turns the
 * list back into JSON. A null argument stands for "none stored" throughout, and that decides which
 * kinds of method may be called.
 */
#include "engine/ui/SceneEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace detail {
namespace {

std::string Describe(const PersistentCall& call) {
    const Component* c = call.target.get();
    const std::string where = c && c->HasOwner() ? c->gameObject().Path() : std::string("(missing target)");
    return where + "." + call.method;
}

}  // namespace

void ReportListenerFailure(const char* what) {
    Log::Error("event listener failed: {}", what);
}

// Returns true just when a method ran and accepted its value. With no stored argument, a plain
// method is preferred and the event's value is the second choice; with one, the event's value is
// ignored and a method taking an argument is required.
bool InvokePersistent(const PersistentCall& call, const nlohmann::json* eventArgument) {
    Component* c = call.target.get();
    if (!c || c->IsDestroyed()) return false;  // the target went away with its object: nothing to call
    const TypeInfo* type = c->Type();
    if (!type) {
        Log::Error("event listener {}: the target's type is not registered", Describe(call));
        return false;
    }
    // Keeps a listener's std::exception from reaching the caller; it becomes a log entry and a
    // false result.
    try {
        if (call.argument.is_null()) {
            if (const auto* fn = type->FindMethod(call.method)) {
                (*fn)(*c);
                return true;
            }
            if (eventArgument && !eventArgument->is_null())
                if (const auto* fn = type->FindArgMethod(call.method)) {
                    if ((*fn)(*c, *eventArgument)) return true;
                    Log::Error("event listener {}: the event's value does not suit the method",
                               Describe(call));
                    return false;
                }
        } else if (const auto* fn = type->FindArgMethod(call.method)) {
            if ((*fn)(*c, call.argument)) return true;
            Log::Error("event listener {}: argument {} does not suit the method", Describe(call),
                       call.argument.dump());
            return false;
        }
    } catch (const std::exception& e) {
        Log::Error("event listener {} failed: {}", Describe(call), e.what());
        return false;
    }
    // Also reached when the method takes an argument but neither the listener nor the event
    // supplies one.
    Log::Error("event listener {}: {} has no such method", Describe(call), type->name);
    return false;
}

void ReadPersistentCalls(const nlohmann::json& j, std::vector<PersistentCall>& out, LoadContext& ctx) {
    if (j.is_null()) {
        ctx.Replacing();
        out.clear();
        return;
    }
    const nlohmann::json list = j.is_object() ? nlohmann::json::array({j}) : j;
    if (!list.is_array())
        return ctx.Error("expected a list of listeners [{\"target\": ..., \"method\": ...}]");
    ctx.Replacing();
    // Sized once so that the deferred reference fix-ups keep pointing at live elements.
    std::vector<PersistentCall> calls(list.size());
    const std::string outer = ctx.field;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& e = list[i];
        ctx.field = fmt::format("{}[{}]", outer, i);
        // A rejected entry leaves its default slot in calls, so list positions still match the
        // JSON.
        if (!e.is_object() || !e.contains("method") || !e["method"].is_string() || !e.contains("target")) {
            ctx.Error("expected {\"target\": {\"ref\": path, \"component\": type}, \"method\": name}");
            continue;
        }
        const nlohmann::json& t = e["target"];
        if (!t.is_object() || !t.contains("component") || !t["component"].is_string()) {
            ctx.Error("a listener's target names its component: {\"ref\": path, \"component\": type}");
            continue;
        }
        // An unknown key is reported, but the entry is still loaded. "comment" is accepted and
        // ignored.
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "method" && it.key() != "argument" &&
                it.key() != "comment")
                ctx.Error("unknown listener field " + it.key());
        PersistentCall& call = calls[i];
        call.method = e["method"].get<std::string>();
        if (e.contains("argument")) call.argument = e["argument"];
        // Errors from the reference then read like "clicks[2].target"; the next pass or the end of
        // the loop sets the field anew.
        ctx.field += ".target";
        FieldTraits<Ref<Component>>::Read(t, call.target, ctx);
        // Runs after the reference above is resolved: the method must exist on the target's type.
        LoadContext* c = &ctx;
        // Copied because the context may have moved on to other objects and fields by the time the
        // check runs.
        const std::string where = ctx.objectPath, field = ctx.field;
        const std::string typeName = t["component"].get<std::string>();
        PersistentCall* p = &call;
        ctx.Defer([c, where, field, typeName, p] {
            Component* target = p->target.get();
            if (!target) return;  // already reported by the reference
            const TypeInfo* type = target->Type();
            // Mirrors the choice in InvokePersistent: without a stored argument either kind of
            // method will do, with one it must take an argument.
            const bool found = type && (p->argument.is_null()
                                            ? (type->FindMethod(p->method) || type->FindArgMethod(p->method))
                                            : type->FindArgMethod(p->method) != nullptr);
            if (found) return;
            // Points the context at this listener while the error is reported, then puts back its
            // own place.
            const std::string saveObj = c->objectPath, saveField = c->field;
            c->objectPath = where;
            c->field = field;
            c->Error(fmt::format("{} has no method {}{}", typeName, p->method,
                                 p->argument.is_null() ? "" : " taking an argument"));
            c->objectPath = saveObj;
            c->field = saveField;
        });
    }
    ctx.field = outer;
    // Moving hands over the buffer itself, so the addresses held by the deferred checks stay
    // valid; copying would leave them pointing at freed elements.
    out = std::move(calls);
}

nlohmann::json WritePersistentCalls(const std::vector<PersistentCall>& calls) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& call : calls) {
        nlohmann::json e;
        const Component* c = call.target.get();
        const TypeInfo* type = c ? c->Type() : nullptr;
        if (c && c->HasOwner())
            e["target"] = {{"ref", c->gameObject().Path()}, {"component", type ? type->name : std::string()}};
        else
            e["target"] = nullptr;
        e["method"] = call.method;
        // Left out when null, which reads back as no stored argument.
        if (!call.argument.is_null()) e["argument"] = call.argument;
        a.push_back(std::move(e));
    }
    return a;
}

}  // namespace detail
}  // namespace eng
