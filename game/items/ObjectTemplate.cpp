/*
 * Turns a template field into the object to copy, and reads and writes that field as JSON. Reading
 * a path checks that the file exists but does not load it; the first Get does, and keeps the
 * result in m_Object for later calls.
 */
#include "game/items/ObjectTemplate.h"

#include <filesystem>

#include "engine/scene/Resources.h"

namespace Tavrin {

eng::GameObject* ObjectTemplate::Get() const {
    // A destroyed object falls through: a path is loaded again, while a scene object without a
    // path gives null.
    if (eng::GameObject* o = m_Object.get(); o && !o->IsDestroyed()) return o;
    if (m_Path.empty()) return nullptr;
    m_Object.Reset(eng::Resources::LoadTemplate(m_Path));
    return m_Object.get();
}

}  // namespace Tavrin

namespace eng {

void FieldTraits<Tavrin::ObjectTemplate>::Read(const nlohmann::json& j, Tavrin::ObjectTemplate& v,
                                               LoadContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (j.is_object() && j.contains("ref")) {
        FieldTraits<Ref<GameObject>>::Read(j, v.m_Object, ctx);
        // Get, Write and operator== look at the path first, so an old one left here would win over
        // the reference.
        v.m_Path.clear();
        return;
    }
    std::string path;
    if (j.is_string())
        path = j.get<std::string>();
    else if (j.is_object() && j.contains("template") && j["template"].is_string())
        path = j["template"].get<std::string>();
    else
        return ctx.Error("expected a template path, {\"template\": path} or {\"ref\": path}");
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(Resources::FullPath(path), ec))
        return ctx.Error("no template file " + path);
    v = Tavrin::ObjectTemplate(path);
}

nlohmann::json FieldTraits<Tavrin::ObjectTemplate>::Write(const Tavrin::ObjectTemplate& v) {
    // The path goes first because m_Object may hold the template loaded from it.
    if (!v.m_Path.empty()) return v.m_Path;
    if (GameObject* o = v.m_Object.get()) return {{"ref", o->Path()}};
    return nullptr;
}

}  // namespace eng
