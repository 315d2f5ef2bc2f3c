/*
 * Turns console text that names an object, a component and a member into pointers, then reads or
 * writes that member through its JSON form. Parse finds the object and component and keeps the
 * rest as text; ResolveField turns that text into a registered field plus inner keys. Both must
 * succeed before Read or Write, which use the field and component pointers unchecked. Paths with a
 * ** segment are matched here by Match, while plain ones go to the FindPath of each loaded scene.
 * The pointers are raw, so a result is usable only while the object and component live.
 */
#include "engine/console/FieldPath.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"

namespace eng {
namespace {

// Empty parts are kept: "a..b" gives "a", "" and "b", and an empty string gives one empty part, so
// the result has at least one entry and front() is valid.
std::vector<std::string> SplitDots(std::string_view s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t d = s.find('.', start);
        out.emplace_back(s.substr(start, d == std::string_view::npos ? std::string_view::npos : d - start));
        if (d == std::string_view::npos) break;
        start = d + 1;
    }
    return out;
}

// Digits only, so signs and spaces are refused. The limit of nine digits keeps std::stoul in Walk
// from throwing: 999999999 still fits in 32 bits.
bool IsIndex(const std::string& s) {
    return !s.empty() && s.size() < 10 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The place inside `root` that `keys` name, or null.
nlohmann::json* Walk(nlohmann::json& root, const std::vector<std::string>& keys, std::string& error) {
    nlohmann::json* at = &root;
    std::string where;
    for (const auto& k : keys) {
        // The contains test has to come first, because operator[] on a mutable JSON object would
        // insert a missing key instead of failing.
        if (at->is_object() && at->contains(k)) {
            at = &(*at)[k];
        } else if (at->is_array() && IsIndex(k) && std::stoul(k) < at->size()) {
            at = &(*at)[std::stoul(k)];
        } else {
            error = fmt::format("no entry \"{}\" in {}", k, where.empty() ? "the field" : where);
            return nullptr;
        }
        where += (where.empty() ? "" : ".") + k;
    }
    return at;
}

// Leading slashes are dropped and a trailing one adds nothing, but a doubled slash inside leaves
// an empty segment: "/House//Door/" gives "House", "" and "Door". The views point into `path`,
// which must outlive them.
std::vector<std::string_view> SplitSlashes(std::string_view path) {
    std::vector<std::string_view> out;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (!path.empty()) {
        const size_t slash = path.find('/');
        out.push_back(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return out;
}

// The first object in pre-order below and including `o` that matches segs[i..], `o` standing for
// segs[i]. Candidates at the end must be active when `activeOnly`.
GameObject* Match(GameObject& o, const std::vector<std::string_view>& segs, size_t i, bool activeOnly) {
    // A destroyed object hides everything below it. The index test ends the recursion when a **
    // has no segment after it.
    if (i >= segs.size() || o.IsDestroyed()) return nullptr;
    if (segs[i] == "**") {
        // No level taken first, so that the nearer match wins in scene order.
        if (GameObject* m = Match(o, segs, i + 1, activeOnly)) return m;
        for (size_t c = 0; c < o.Children().size(); ++c)
            if (GameObject* m = Match(*o.Children()[c], segs, i, activeOnly)) return m;
        return nullptr;
    }
    if (o.Name() != segs[i]) return nullptr;
    // The active test applies only to the object the path ends in; an inactive one gives null, and
    // the caller goes on to the next candidate.
    if (i + 1 == segs.size()) return !activeOnly || o.ActiveInHierarchy() ? &o : nullptr;
    for (size_t c = 0; c < o.Children().size(); ++c)
        if (GameObject* m = Match(*o.Children()[c], segs, i + 1, activeOnly)) return m;
    return nullptr;
}

GameObject* FindWild(Engine& engine, std::string_view path, bool activeOnly) {
    const auto segs = SplitSlashes(path);
    if (segs.empty() || segs.back() == "**") return nullptr;  // names the object it ends in
    for (Scene* s : engine.Scenes().Loaded())
        for (const auto& r : s->Roots())
            if (GameObject* m = Match(*r, segs, 0, activeOnly)) return m;
    return nullptr;
}

}  // namespace

bool FieldPath::HasWildcard(std::string_view path) {
    for (std::string_view seg : SplitSlashes(path))
        if (seg == "**") return true;
    return false;
}

GameObject* FieldPath::FindObject(Engine& engine, std::string_view path) {
    if (path.empty() || path.front() != '/') return nullptr;
    // Only active objects count for a wildcard path. A plain path leaves the choice to the scene's
    // own lookup, and the first loaded scene with a hit wins.
    if (HasWildcard(path)) return FindWild(engine, path, true);
    for (Scene* s : engine.Scenes().Loaded())
        if (GameObject* o = s->FindPath(path)) return o;
    return nullptr;
}

std::vector<GameObject*> FieldPath::FindNamed(Engine& engine, std::string_view name) {
    std::vector<GameObject*> out;
    for (Scene* s : engine.Scenes().Loaded())
        s->ForEachObject([&](GameObject& o) {
            if (o.Name() == name && !o.IsDestroyed()) out.push_back(&o);
        });
    return out;
}

// A full type name returns at once, even after short-name matches were collected. Otherwise the
// name must match what follows the last part of a namespace, and must do so for one type only.
Component* FieldPath::FindComponent(GameObject& object, std::string_view name, std::string& error) {
    std::vector<Component*> matches;
    std::set<const TypeInfo*> types;
    std::string present;
    for (const auto& c : object.Components()) {
        if (c->IsDestroyed()) continue;
        const TypeInfo* t = c->Type();
        if (!t) continue;
        if (t->name == name) return c.get();
        present += (present.empty() ? "" : ", ") + t->name;
        // The "::" belongs to the suffix so that "Door" matches "Tavrin::Door" but not
        // "Tavrin::TrapDoor".
        const std::string suffix = "::" + std::string(name);
        if (t->name.size() > suffix.size() &&
            t->name.compare(t->name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            // Several components of one type count as a single match, the first on the object;
            // only different types make the name ambiguous.
            if (types.insert(t).second) matches.push_back(c.get());
        }
    }
    if (matches.size() == 1) return matches.front();
    if (matches.size() > 1) {
        std::string names;
        for (const Component* m : matches) names += (names.empty() ? "" : ", ") + m->Type()->name;
        error = fmt::format("component name {} is ambiguous on {} ({})", name, object.Path(), names);
        return nullptr;
    }
    error = fmt::format("no component {} on {} (it has {})", name, object.Path(),
                        present.empty() ? "none" : present);
    return nullptr;
}

bool FieldPath::Parse(Engine& engine, std::string_view text, FieldPath& out, std::string& error) {
    out = FieldPath{};
    if (text.empty() || text.front() != '/') {
        error = fmt::format("expected an object path starting with /, got \"{}\"", text);
        return false;
    }
    // Dots before the last slash belong to the names of parent objects, so only those after it can
    // separate the component.
    const size_t lastSlash = text.rfind('/');
    std::vector<size_t> dots;
    for (size_t i = lastSlash; i < text.size(); ++i)
        if (text[i] == '.') dots.push_back(i);
    // A failed wildcard path is searched again with inactive objects included, so that the message
    // can tell an inactive object from a missing one.
    auto noObject = [&engine](std::string_view path) {
        if (HasWildcard(path))
            if (const GameObject* o = FindWild(engine, path, false))
                return fmt::format("no active object at {} ({} is inactive)", path, o->Path());
        return fmt::format("no object at {}", path);
    };
    if (dots.empty()) {
        out.object = FindObject(engine, text);
        if (!out.object) error = noObject(text);
        return out.object != nullptr;
    }
    // Object names may hold dots themselves ("Lamp.001"): try each split from the left.
    std::string componentError;
    // With "/Lamp.001.Light.m_Range", the first split looks for "/Lamp"; if there is none, the
    // second finds "/Lamp.001" and leaves "Light.m_Range", giving component Light and member
    // m_Range. A split whose object exists but lacks the component is passed over too.
    for (size_t d : dots) {
        GameObject* o = FindObject(engine, text.substr(0, d));
        if (!o) continue;
        const std::string_view rest = text.substr(d + 1);
        const size_t dot = rest.find('.');
        std::string err;
        Component* c = FindComponent(*o, rest.substr(0, dot), err);
        if (!c) {
            // The leftmost component failure is the one reported, and it takes precedence over a
            // missing object.
            if (componentError.empty()) componentError = err;
            continue;
        }
        out.object = o;
        out.component = c;
        out.type = c->Type();
        out.member = dot == std::string_view::npos ? std::string() : std::string(rest.substr(dot + 1));
        return true;
    }
    error = componentError.empty() ? noObject(text.substr(0, dots.front())) : componentError;
    return false;
}

bool FieldPath::ResolveField(std::string& error) {
    // Cleared first so that a repeated or failed call leaves no field or keys from an earlier one.
    field = nullptr;
    inner.clear();
    if (!type || member.empty()) {
        error = "expected PATH.Component.field";
        return false;
    }
    // The whole member is tried as a field name before it is split, so a registered name that
    // holds dots wins. Otherwise "m_Steps.0" becomes field m_Steps with the inner key "0".
    if ((field = type->FindField(member))) return true;
    auto parts = SplitDots(member);
    if (parts.size() > 1 && (field = type->FindField(parts.front()))) {
        inner.assign(parts.begin() + 1, parts.end());
        return true;
    }
    error = fmt::format("no field {} on {}", parts.front(), type->name);
    return false;
}

bool FieldPath::Read(nlohmann::json& value, std::string& error) const {
    // The field's `write` produces JSON from the component, and its `read` stores JSON into it.
    // Walk works on this temporary copy, and `value` is left alone when a key is missing.
    nlohmann::json whole = field->write(component);
    nlohmann::json* at = Walk(whole, inner, error);
    if (!at) return false;
    value = *at;
    return true;
}

bool FieldPath::Write(Engine& engine, const nlohmann::json& value, std::string& error) const {
    nlohmann::json whole = value;
    if (!inner.empty()) {
        // One inner entry can't be stored by itself, so the whole value is fetched, changed and
        // stored again. Setting "m_Steps.0" to 5 when the field holds [1,2,3] stores [5,2,3]. Walk
        // never adds entries, so the key must already exist.
        whole = field->write(component);
        nlohmann::json* at = Walk(whole, inner, error);
        if (!at) return false;
        *at = value;
    }
    LoadContext ctx;
    // An empty file name makes the loader's messages start with ": ", which the loop at the end
    // cuts off.
    ctx.file = "";
    ctx.object = object;
    ctx.objectPath = object->Path();
    ctx.field = field->name;
    Engine* e = &engine;
    // References in the value resolve from the edited object: an empty path is that object, a
    // leading slash searches the loaded scenes, and anything else is relative to it.
    ctx.resolve = [e](GameObject* from, std::string_view p) -> GameObject* {
        if (p.empty()) return from;
        if (p.front() == '/') return FindObject(*e, p);
        return from ? from->FindPath(p) : nullptr;
    };
    field->read(component, whole, ctx);
    // Work the field put off has to run while `ctx` exists, and before the errors are looked at,
    // so that failures it adds are reported too.
    for (auto& d : ctx.deferred) d();
    if (ctx.errors.empty()) return true;
    // The loader's "file: object: field: problem" without the file.
    error.clear();
    for (auto& e : ctx.errors)
        error += (error.empty() ? "" : "; ") + (e.rfind(": ", 0) == 0 ? e.substr(2) : e);
    return false;
}

}  // namespace eng
