#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/DynamicResolution.h"
#include "engine/render/GlLitPrograms.h"

namespace eng {

struct FrameData;
struct CameraPass;
struct MeshDraw;
class Mesh;
class Texture;
class Material;
struct RenderSettings;
struct RenderStats;

// The GL 3.3 core backend: draws frames into an off-screen target the size of the window, which
// Present() copies to the window and Screenshot reads back. Needs a current GL context.
// Per frame: the shadowed spot lights' maps into one depth atlas, the scene lit in linear and tone
// mapped to sRGB, the post effects the quality allows, then the interface on top.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders (as GLSL ES 3.00 on an ES context); false with the GL's words on failure.
    bool Init(bool es, std::string* error);
    // Returns the number of draw calls made.
    int DrawFrame(const FrameData& frame, int width, int height);
    // Copies the last frame to the window's framebuffer (before the swap).
    void Present(int width, int height);
    // Bytes of textures, meshes and targets this context holds.
    void AddStats(RenderStats& stats) const;
    // RGBA rows bottom to top of the last frame.
    bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba);

    // For tests: compiles every shader as `#version 300 es` too when the context accepts it.
    static bool CompileCheck(bool es, std::string* error);

private:
    struct Program {
        unsigned id = 0;
        int Uniform(const char* name) const;
    };
    void EnsureTarget(int width, int height);
    void BindTexture(const Texture* t);
    void DrawPass(const FrameData& frame, const CameraPass& pass, int& calls);
    void DrawMeshes(const FrameData& frame, const CameraPass& pass, const std::vector<MeshDraw>& draws,
                    bool blended, int& calls);
    void SetLights(const GlLitPrograms::Uniforms& u, const FrameData& frame, const MeshDraw& d);
    bool BindMesh(const Mesh& mesh);
    void DrawOverlay(const FrameData& frame, int width, int height, int& calls);
    void SetFog(const Program& p, const FrameData& frame);
    void DrawShadowMaps(const FrameData& frame);
    void EnsureShadowAtlas(int width, int height);
    void DrawPointShadow(const FrameData& frame);
    void EnsurePointAtlas(int side);
    void UploadBones(const MeshDraw& d, int skinnedLocation, int bonesLocation);

    void DrawPost(int effects, const FrameData& frame);
    void DrawDepthFor(const std::vector<MeshDraw>& draws, int light);
    void DrawDecals(const FrameData& frame, const CameraPass& pass, int& calls);

    Program m_Depth, m_Dynamic, m_Lines, m_Overlay, m_Post;
    GlLitPrograms m_LitPrograms;
    // Binds the lit program for `key`, giving it the pass's frame-wide uniforms if it lacks them.
    const GlLitPrograms::Uniforms& UseLit(int key, const FrameData& frame, const CameraPass& pass);
    unsigned m_PassCounter =
        0;  // counts passes drawn, to know which programs hold the current one's uniforms
    struct DepthUniforms {
        int model, viewProj, skinned, bones;
    } m_DepthU{};
    unsigned m_ShadowFbo = 0, m_ShadowAtlas = 0;
    int m_ShadowAtlasW = 0, m_ShadowAtlasH = 0;
    float m_ShadowMatrices[16 * 4] = {};
    // The point light's six sides, three by two.
    unsigned m_PointFbo = 0, m_PointAtlas = 0;
    int m_PointSide = 0;
    float m_PointMatrices[16 * 6] = {};
    unsigned m_DynamicVao = 0, m_DynamicVbo = 0;
    unsigned m_LineVao = 0, m_LineVbo = 0;
    unsigned m_OverlayVao = 0, m_OverlayVbo = 0;
    // m_Fbo holds the finished frame (presented, read back); with post effects on the scene is drawn
    // into m_SceneFbo's texture first.
    unsigned m_Fbo = 0, m_ColorRb = 0, m_DepthRb = 0;
    unsigned m_SceneFbo = 0, m_SceneTex = 0, m_PostVao = 0;
    struct PostUniforms {
        int scene, texel, effects, vignette, grain, time, aimBlur, damage;
    } m_PostU{};
    // One post program per set of effects (5 flag bits), built when the set is first drawn; 0 not yet
    // built, and the general program stands in when one fails.
    // Twice over: drawn at the window's size, the scene's texels are read whole (exact).
    static constexpr int kPostSets = 64;
    unsigned m_PostSet[kPostSets] = {};
    PostUniforms m_PostSetU[kPostSets] = {};
    bool m_Es = false;
    static PostUniforms PostUniformsOf(const Program& p);
    const PostUniforms& UsePost(int effects, bool exact);
    unsigned m_FrameCounter = 0;
    unsigned m_SettingsRevision = 0;  // of the settings store when brightness and quality were read
    float m_Brightness = 1;
    int m_Quality = 2;
    int m_TargetW = 0, m_TargetH = 0;
    int m_SceneW = 0, m_SceneH = 0;  // the scene's colour target: the frame's size times the render scale
    float m_RenderScale = 1;         // what the scene is drawn at now: the player's, or the dynamic one
    float m_PlayerScale = 1;
    DynamicResolution m_DynamicScale;
    std::chrono::steady_clock::time_point m_LastFrameStart{};
    unsigned m_Context = 0;
    std::vector<float> m_Scratch;
    std::vector<float> m_BoneRows;
    std::shared_ptr<Texture> m_White;
};

}  // namespace eng
