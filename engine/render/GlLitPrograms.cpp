/*
 * Links the lit shader in variants picked by a packed key and hands out the program with its
 * uniform locations. Init must succeed first, since For falls back to the general program; For
 * then links a variant on its first request and keeps it until destruction.
 */
#include "engine/render/GlLitPrograms.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace eng {

int GlLitPrograms::Features(const Material& m) {
    return (m.worldMapping ? kWorldMapping : 0) | (m.unlit ? kUnlit : 0) | (m.normalMap ? kNormalMap : 0) |
           (m.alphaCutoff > 0 ? kAlphaTest : 0);
}

// Packs the choice into one index: features 5, fog 2 and tone 1 give 5 + 32 + 64 = 101. The clamps
// keep a stray setting from spilling into its neighbour's bits.
int GlLitPrograms::Key(int features, const RenderSettings& s) {
    const int fog = std::clamp(static_cast<int>(s.fog), 0, 3);
    const int tone = std::clamp(static_cast<int>(s.toneMapping), 0, 2);
    return (features & 15) | fog << 4 | tone << 6;
}

GlLitPrograms::~GlLitPrograms() {
    for (int k = 0; k < kKeys; ++k)
        if (m_Built[k].id && m_Built[k].id != m_General.id) glDeleteProgram(m_Built[k].id);
    if (m_General.id) glDeleteProgram(m_General.id);
}

// A name the linker dropped gives -1, and GL ignores a glUniform call on -1, so callers can set
// the same uniforms on any variant.
GlLitPrograms::Uniforms GlLitPrograms::UniformsOf(unsigned id) {
    auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
    Uniforms u{};
    u.model = at("u_Model");
    u.viewProj = at("u_ViewProj");
    u.normalMatrix = at("u_NormalMatrix");
    u.texture = at("u_Texture");
    u.color = at("u_Color");
    u.emission = at("u_Emission");
    u.tilingOffset = at("u_TilingOffset");
    u.smoothness = at("u_Smoothness");
    u.flags = at("u_Flags");
    u.ambient = at("u_Ambient");
    u.cameraPos = at("u_CameraPos");
    u.lightRuns = at("u_LightRuns");
    u.lightPos = at("u_LightPos");
    u.lightDir = at("u_LightDir");
    u.lightColor = at("u_LightColor");
    u.dirLightDir = at("u_DirLightDir");
    u.dirLightColor = at("u_DirLightColor");
    u.fog = at("u_Fog");
    u.fogColor = at("u_FogColor");
    u.skinned = at("u_Skinned");
    u.bones = at("u_Bones");
    u.normalMap = at("u_NormalMap");
    u.alphaCutoff = at("u_AlphaCutoff");
    u.tone = at("u_Tone");
    u.shadowAtlas = at("u_ShadowAtlas");
    u.lightShadow = at("u_LightShadow");
    u.shadowMatrix = at("u_ShadowMatrix");
    u.pointAtlas = at("u_PointAtlas");
    u.pointMatrix = at("u_PointMatrix");
    return u;
}

bool GlLitPrograms::Init(bool es, std::string* error) {
    m_Es = es;
    m_General.id = GlShaders::Link(GlShaders::kLitVertex, GlShaders::kLitFragment, es, error);
    if (!m_General.id) return false;
    m_General.u = UniformsOf(m_General.id);
    return true;
}

// The reference points into a member, so it stays valid as long as this object, and callers may
// hold it between draws.
GlLitPrograms::Program& GlLitPrograms::For(int key) {
    key &= kKeys - 1;
    if (m_Tried[key]) return m_Built[key].id ? m_Built[key] : m_General;
    // Marked before linking, so a variant that fails is tried and logged once, and later requests
    // go straight to the general program.
    m_Tried[key] = true;
    const std::string source = "#define LIT_FEATURES " + std::to_string(key & 15) + "\n#define LIT_FOG " +
                               std::to_string(key >> 4 & 3) + "\n#define LIT_TONE " +
                               std::to_string(key >> 6 & 3) + "\n" + GlShaders::kLitFragment;
    std::string error;
    const unsigned id = GlShaders::Link(GlShaders::kLitVertex, source.c_str(), m_Es, &error);
    if (!id) {
        Log::Warning("Renderer: the lit program {} did not build ({}); the general one draws it", key, error);
        return m_General;
    }
    m_Built[key].id = id;
    m_Built[key].u = UniformsOf(id);
    return m_Built[key];
}

}  // namespace eng
