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

bool IsIndex(const std::string& s) {
    return !s.empty() && s.size() < 10 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The place inside `root` that `keys` name, or null.
nlohmann::json* Walk(nlohmann::json& root, const std::vector<std::string>& keys, std::string& error) {
    nlohmann::json* at = &root;
    std::string where;
    for (const auto& k : keys) {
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

}  // namespace

GameObject* FieldPath::FindObject(Engine& engine, std::string_view path) {
    if (path.empty() || path.front() != '/') return nullptr;
    for (Scene* s : engine.Scenes().Loaded())
        if (GameObject* o = s->FindPath(path)) return o;
    return nullptr;
}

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
        const std::string suffix = "::" + std::string(name);
        if (t->name.size() > suffix.size() &&
            t->name.compare(t->name.size() - suffix.size(), suffix.size(), suffix) == 0) {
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
    const size_t lastSlash = text.rfind('/');
    std::vector<size_t> dots;
    for (size_t i = lastSlash; i < text.size(); ++i)
        if (text[i] == '.') dots.push_back(i);
    if (dots.empty()) {
        out.object = FindObject(engine, text);
        if (!out.object) error = fmt::format("no object at {}", text);
        return out.object != nullptr;
    }
    // Object names may hold dots themselves ("Lamp.001"): try each split from the left.
    std::string componentError;
    for (size_t d : dots) {
        GameObject* o = FindObject(engine, text.substr(0, d));
        if (!o) continue;
        const std::string_view rest = text.substr(d + 1);
        const size_t dot = rest.find('.');
        std::string err;
        Component* c = FindComponent(*o, rest.substr(0, dot), err);
        if (!c) {
            if (componentError.empty()) componentError = err;
            continue;
        }
        out.object = o;
        out.component = c;
        out.type = c->Type();
        out.member = dot == std::string_view::npos ? std::string() : std::string(rest.substr(dot + 1));
        return true;
    }
    error = componentError.empty() ? fmt::format("no object at {}", text.substr(0, dots.front()))
                                   : componentError;
    return false;
}

bool FieldPath::ResolveField(std::string& error) {
    field = nullptr;
    inner.clear();
    if (!type || member.empty()) {
        error = "expected PATH.Component.field";
        return false;
    }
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
    nlohmann::json whole = field->write(component);
    nlohmann::json* at = Walk(whole, inner, error);
    if (!at) return false;
    value = *at;
    return true;
}

bool FieldPath::Write(Engine& engine, const nlohmann::json& value, std::string& error) const {
    nlohmann::json whole = value;
    if (!inner.empty()) {
        whole = field->write(component);
        nlohmann::json* at = Walk(whole, inner, error);
        if (!at) return false;
        *at = value;
    }
    LoadContext ctx;
    ctx.file = "";
    ctx.object = object;
    ctx.objectPath = object->Path();
    ctx.field = field->name;
    Engine* e = &engine;
    ctx.resolve = [e](GameObject* from, std::string_view p) -> GameObject* {
        if (p.empty()) return from;
        if (p.front() == '/') return FindObject(*e, p);
        return from ? from->FindPath(p) : nullptr;
    };
    field->read(component, whole, ctx);
    for (auto& d : ctx.deferred) d();
    if (ctx.errors.empty()) return true;
    // The loader's "file: object: field: problem" without the file.
    error.clear();
    for (auto& e : ctx.errors)
        error += (error.empty() ? "" : "; ") + (e.rfind(": ", 0) == 0 ? e.substr(2) : e);
    return false;
}

}  // namespace eng
