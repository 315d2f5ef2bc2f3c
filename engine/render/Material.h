#pragma once
#include <memory>
#include <string>

#include "engine/core/NamedEnum.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace eng {

enum class BlendMode { Opaque = 0, Transparent = 1, Additive = 2 };
template <>
struct EnumNames<BlendMode> {
    static constexpr std::pair<std::string_view, BlendMode> names[] = {
        {"opaque", BlendMode::Opaque},
        {"transparent", BlendMode::Transparent},
        {"additive", BlendMode::Additive}};
};

// How a surface looks. Shared between renderers: a change shows on every renderer that uses it;
// Clone() gives a private copy.
class Material {
public:
    static void Describe(TypeBuilder<Material>& d);

    std::string name = "Material";
    Color color = Color::White();
    std::shared_ptr<Texture> mainTexture;  // null: plain colour
    std::shared_ptr<Texture> normalMap;    // tangent-space normals; null: the mesh's normals
    // Fragments whose alpha falls below it are discarded (cut-out leaves, fences); 0 keeps all.
    float alphaCutoff = 0;
    Color emissionColor = Color::Black();  // added unlit, for lamps and glowing things
    Vector2 tiling{1, 1};
    Vector2 offset{0, 0};
    float smoothness = 0.2f;  // 0 matte .. 1 glossy highlight
    BlendMode blend = BlendMode::Opaque;
    // Texture coordinates from world position (tiling per metre) instead of the mesh: walls and
    // floors of any size keep one texel density.
    bool worldMapping = false;
    bool unlit = false;
    bool doubleSided = false;

    // "wood", "plaster", ... or an image path under content/; false (texture kept) if unknown.
    bool SetTexture(const std::string& nameOrPath);
    std::string TextureName() const { return mainTexture ? mainTexture->AssetPath() : std::string(); }

    std::shared_ptr<Material> Clone(std::string newName = {}) const;

    // content/materials/NAME.json (a path under content/ ending in .json); cached.
    static std::shared_ptr<Material> LoadAsset(const std::string& path);
    const std::string& AssetPath() const { return m_AssetPath; }
    // The material of renderers that name none: light grey, matte.
    static std::shared_ptr<Material> Default();

private:
    std::string m_AssetPath;
};

// Scene form: "materials/wood_floor.json", {"asset": path}, or the fields inline
// ({"color": [1, 0, 0, 1], "texture": "wood", "tiling": [2, 2]}).
template <>
struct FieldTraits<std::shared_ptr<Material>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<Material>& v, LoadContext& ctx);
    static nlohmann::json Write(const std::shared_ptr<Material>& v);
};

}  // namespace eng
