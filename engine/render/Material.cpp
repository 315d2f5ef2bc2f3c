/*
 * Describes a material's fields and loads, shares and saves materials in their scene form. A path
 * goes through LoadAsset, whose cache hands the same object to everyone who still holds it; inline
 * fields make a fresh, unshared material. Both ways read the fields through ReadInline, and
 * m_AssetPath decides whether a material is written back as a path or as fields.
 */
#include "engine/render/Material.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace eng {

void Material::Describe(TypeBuilder<Material>& d) {
    d.Field("name", &Material::name);
    d.Field("color", &Material::color);
    d.Property<std::string>(
        "texture", [](const Material& m) { return m.TextureName(); },
        [](Material& m, std::string s) {
            if (s.empty())
                m.mainTexture.reset();
            else
                m.SetTexture(s);
        });
    d.Property<std::string>(
        "normalMap", [](const Material& m) { return m.normalMap ? m.normalMap->AssetPath() : std::string(); },
        [](Material& m, std::string s) {
            // A failed load clears the normal map, whereas a failed SetTexture keeps the old
            // texture. Both are logged without touching the LoadContext, so the material itself
            // still loads.
            m.normalMap = s.empty() ? nullptr : Texture::LoadAsset(s);
            if (!s.empty() && !m.normalMap) Log::Error("Material {}: no normal map {}", m.name, s);
        });
    d.Field("alphaCutoff", &Material::alphaCutoff);
    d.Field("emissionColor", &Material::emissionColor);
    d.Field("tiling", &Material::tiling);
    d.Field("offset", &Material::offset);
    d.Field("smoothness", &Material::smoothness);
    d.Field("blend", &Material::blend);
    d.Field("worldMapping", &Material::worldMapping);
    d.Field("unlit", &Material::unlit);
    d.Field("doubleSided", &Material::doubleSided);
}

ENG_REGISTER_TYPE(Material, "eng::Material");

bool Material::SetTexture(const std::string& nameOrPath) {
    auto t = Texture::LoadAsset(nameOrPath);
    if (!t) {
        Log::Error("Material {}: no texture {} (procedural: wood, plaster, concrete, metal, fabric, tiles)",
                   name, nameOrPath);
        return false;
    }
    mainTexture = std::move(t);
    return true;
}

std::shared_ptr<Material> Material::Clone(std::string newName) const {
    auto m = std::make_shared<Material>(*this);
    // The copy no longer stands for the file: with the path cleared, it is written out with its
    // own fields. Textures stay shared with the original.
    m->m_AssetPath.clear();
    if (!newName.empty()) m->name = std::move(newName);
    return m;
}

namespace {
// Compares error counts because the context may already hold errors from earlier parts of the
// scene.
bool ReadInline(const nlohmann::json& j, Material& m, LoadContext& ctx) {
    const size_t before = ctx.errors.size();
    FieldTraits<Material>::Read(j, m, ctx);
    return ctx.errors.size() == before;
}
}  // namespace

std::shared_ptr<Material> Material::LoadAsset(const std::string& path) {
    // Weak entries let a material die with its last user; the next request then reads the file
    // again. Failed loads are not stored, so they are retried.
    static std::map<std::string, std::weak_ptr<Material>> cache;
    if (auto it = cache.find(path); it != cache.end())
        if (auto m = it->second.lock()) return m;
    std::string err;
    auto j = Resources::ReadJson(path, &err);
    if (!j) {
        Log::Error("Material: {}", err);
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    // Set before reading, so messages logged meanwhile can name the file.
    m->name = path;
    LoadContext ctx;
    ctx.file = Resources::FullPath(path);
    ReadInline(*j, *m, ctx);
    for (auto& e : ctx.errors) Log::Error("{}", e);
    if (!ctx.errors.empty()) return nullptr;
    m->m_AssetPath = path;
    cache[path] = m;
    return m;
}

// One object serves every caller, so changing it changes them all; Clone it first.
std::shared_ptr<Material> Material::Default() {
    static std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>();
        d->name = "Default";
        d->color = {0.8f, 0.8f, 0.8f, 1};
        d->smoothness = 0.1f;
        return d;
    }();
    return m;
}

// On an error v keeps the material it had; only null clears it. Inline fields start from a new
// Material, not from the one in v.
void FieldTraits<std::shared_ptr<Material>>::Read(const nlohmann::json& j, std::shared_ptr<Material>& v,
                                                  LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (const std::string path = AssetReference(j); !path.empty()) {
        auto m = Material::LoadAsset(path);
        if (!m) return ctx.Error("cannot load material " + path);
        v = std::move(m);
        return;
    }
    if (!j.is_object())
        return ctx.Error("expected a material path, {\"asset\": path} or the material's fields");
    auto m = std::make_shared<Material>();
    if (ReadInline(j, *m, ctx)) v = std::move(m);
}

nlohmann::json FieldTraits<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v) {
    if (!v) return nullptr;
    if (!v->AssetPath().empty()) return {{"asset", v->AssetPath()}};
    return FieldTraits<Material>::Write(*v);
}

}  // namespace eng
