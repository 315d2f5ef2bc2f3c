/*
 * Draws a frame's data with OpenGL into an off-screen target, which Present then copies to the
 * window. DrawFrame runs the order: settings and scale, shadow maps, camera passes, post effects
 * or a plain stretch, then the overlay at full size. The shadow steps come first because they fill
 * the matrices and depth maps that the lit programs read. Textures and meshes are uploaded when
 * first bound, and again when their version changes, through a slot stored on the object and
 * tagged with this renderer's context number. Init must succeed before drawing, with the GL
 * context current throughout.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/GlShaders.h"
#include "engine/render/GpuSlot.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Skinning.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

// Init adds one before using it, so a real context is numbered from 1 and 0 stands for none.
unsigned g_ContextCounter = 0;
// Bytes held by the live context's texture and mesh slots (slots of older contexts died with them).
unsigned long long g_TextureBytes = 0, g_MeshBytes = 0;

// Replaces what the slot counted before with its new size: a total of 100 with a slot going from
// 40 to 60 becomes 120. The min keeps the unsigned total from wrapping below zero.
void Account(unsigned long long& total, GpuSlot& slot, unsigned long long bytes) {
    total -= std::min(total, slot.bytes);
    slot.bytes = bytes;
    total += bytes;
}

// The callback Init registers with Gpu for freeing a slot. A texture uses `id` alone; for a mesh
// `id` is the vertex array, `id2` the vertex buffer and `id3` the index buffer, as BindMesh fills
// them.
void ReleaseSlot(const GpuSlot& slot, GpuKind kind) {
    unsigned long long& total = kind == GpuKind::Texture ? g_TextureBytes : g_MeshBytes;
    total -= std::min(total, slot.bytes);
    if (kind == GpuKind::Texture) {
        if (slot.id) glDeleteTextures(1, &slot.id);
        return;
    }
    if (slot.id) glDeleteVertexArrays(1, &slot.id);
    if (slot.id2) glDeleteBuffers(1, &slot.id2);
    if (slot.id3) glDeleteBuffers(1, &slot.id3);
}

// Alpha has its own factors so that the target's coverage stays right: additive drawing leaves it
// as it was, and transparent drawing at 0.5 over an opaque 1 gives 0.5 + 0.5 = 1.
void SetBlend(BlendMode m) {
    if (m == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (m == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// The standard sRGB curve, with its straight piece near black; 0.5 becomes about 0.214. Alpha is
// not a colour and must not go through it.
float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The player's render scale ("renderScale"): the share of the window's width and height the scene is
// drawn at before it is stretched to the window, 1 (the default) for every pixel.
float RenderScale() {
    constexpr float kLeast = 0.5f, kMost = 1.0f;
    const float s = Settings::GetFloat("renderScale", 1.0f);
    // A NaN fails both comparisons and so reaches the warning; std::clamp would hand it back
    // unchanged, hence the separate test at the return.
    if (s >= kLeast && s <= kMost) return s;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("Settings: renderScale {} is outside {}..{}; clamped", s, kLeast, kMost);
    }
    return std::isnan(s) ? 1.0f : std::clamp(s, kLeast, kMost);
}

// The player's brightness from the settings menu: a display gamma, 1 as authored.
float Brightness() {
    constexpr float kLeast = 0.5f, kMost = 2.0f;
    const float b = Settings::GetFloat("brightness", 1.0f);
    // The lower bound also keeps the value above zero, which UseLit relies on when it divides by
    // it.
    if (b >= kLeast && b <= kMost) return b;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("Settings: brightness {} is outside {}..{}; clamped", b, kLeast, kMost);
    }
    return std::isnan(b) ? 1.0f : std::clamp(b, kLeast, kMost);
}

struct PixelBox {
    int x, y, w, h;
};
PixelBox ToPixels(const Rect& r) {
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.width)),
              y1 = static_cast<int>(std::lround(r.y + r.height));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// Asks GL by name at each call. The mesh and post paths keep their locations instead; the dynamic,
// line and overlay draws look theirs up as they go.
int GlRenderer::Program::Uniform(const char* name) const {
    return glGetUniformLocation(id, name);
}

GlRenderer::GlRenderer() = default;

// The context must still be current. Without a context number Init has not got far enough to leave
// anything for this body to delete.
GlRenderer::~GlRenderer() {
    if (!m_Context) return;
    for (Program* p : {&m_Depth, &m_Dynamic, &m_Lines, &m_Overlay, &m_Post})
        if (p->id) glDeleteProgram(p->id);
    // A variant that failed to link holds the general program's id, which has already been deleted
    // above.
    for (unsigned id : m_PostSet)
        if (id && id != m_Post.id) glDeleteProgram(id);
    for (unsigned* vao : {&m_DynamicVao, &m_LineVao, &m_OverlayVao, &m_PostVao})
        if (*vao) glDeleteVertexArrays(1, vao);
    for (unsigned* vbo : {&m_DynamicVbo, &m_LineVbo, &m_OverlayVbo})
        if (*vbo) glDeleteBuffers(1, vbo);
    if (m_Fbo) glDeleteFramebuffers(1, &m_Fbo);
    if (m_ColorRb) glDeleteRenderbuffers(1, &m_ColorRb);
    if (m_DepthRb) glDeleteRenderbuffers(1, &m_DepthRb);
    if (m_ShadowFbo) glDeleteFramebuffers(1, &m_ShadowFbo);
    if (m_SceneFbo) glDeleteFramebuffers(1, &m_SceneFbo);
    if (m_SceneTex) glDeleteTextures(1, &m_SceneTex);
    if (m_ShadowAtlas) glDeleteTextures(1, &m_ShadowAtlas);
    if (m_PointFbo) glDeleteFramebuffers(1, &m_PointFbo);
    if (m_PointAtlas) glDeleteTextures(1, &m_PointAtlas);
    // Dropped while the release callback is still registered, so that its texture can go through
    // it.
    m_White.reset();
    // A newer renderer may have registered its own context since; that one must stay.
    if (Gpu::Context() == m_Context) Gpu::SetContext(0, nullptr);
}

// Links the same base sources as Init and deletes them again, stopping at the first failure so
// that `error` describes that one. The variants built later with extra defines are not covered.
bool GlRenderer::CompileCheck(bool es, std::string* error) {
    const char* pairs[][2] = {{GlShaders::kLitVertex, GlShaders::kLitFragment},
                              {GlShaders::kLitVertex, GlShaders::kDepthFragment},
                              {GlShaders::kDynamicVertex, GlShaders::kDynamicFragment},
                              {GlShaders::kLineVertex, GlShaders::kLineFragment},
                              {GlShaders::kOverlayVertex, GlShaders::kOverlayFragment},
                              {GlShaders::kPostVertex, GlShaders::kPostFragment}};
    for (auto& pr : pairs) {
        const unsigned p = GlShaders::Link(pr[0], pr[1], es, error);
        if (!p) return false;
        glDeleteProgram(p);
    }
    return true;
}

bool GlRenderer::Init(bool es, std::string* error) {
    m_Es = es;
    // A chain: a program is linked only if the one before it was, so `error` keeps the first
    // failure and a non-zero m_Post.id means that all of them are ready.
    const bool lit = m_LitPrograms.Init(es, error);
    m_Depth.id = lit ? GlShaders::Link(GlShaders::kLitVertex, GlShaders::kDepthFragment, es, error) : 0;
    m_Dynamic.id =
        m_Depth.id ? GlShaders::Link(GlShaders::kDynamicVertex, GlShaders::kDynamicFragment, es, error) : 0;
    m_Lines.id =
        m_Dynamic.id ? GlShaders::Link(GlShaders::kLineVertex, GlShaders::kLineFragment, es, error) : 0;
    m_Overlay.id =
        m_Lines.id ? GlShaders::Link(GlShaders::kOverlayVertex, GlShaders::kOverlayFragment, es, error) : 0;
    m_Post.id =
        m_Overlay.id ? GlShaders::Link(GlShaders::kPostVertex, GlShaders::kPostFragment, es, error) : 0;
    // Set before the failure return, because the destructor skips its deletions while this is 0
    // and the programs that did link would leak. Slots tagged with an earlier number are now
    // rebuilt when next bound.
    m_Context = ++g_ContextCounter;
    g_TextureBytes = g_MeshBytes = 0;
    Gpu::SetContext(m_Context, &ReleaseSlot);
    if (!m_Post.id) return false;
    m_PostU = PostUniformsOf(m_Post);
    // The post pass draws without vertex attributes, but a core profile still wants a vertex array
    // bound.
    glGenVertexArrays(1, &m_PostVao);

    m_DepthU.model = m_Depth.Uniform("u_Model");
    m_DepthU.viewProj = m_Depth.Uniform("u_ViewProj");
    m_DepthU.skinned = m_Depth.Uniform("u_Skinned");
    m_DepthU.bones = m_Depth.Uniform("u_Bones");

    // Lays out one interleaved float buffer, with attributes numbered in list order. {3, 2, 4}
    // gives a stride of 9 floats, 36 bytes, and offsets of 0, 12 and 20 bytes; the lists must
    // match the vertex structs and the shaders' inputs.
    auto makeVao = [](unsigned& vao, unsigned& vbo, std::initializer_list<int> sizes) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        int stride = 0;
        for (int s : sizes) stride += s;
        int offset = 0, index = 0;
        for (int s : sizes) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, s, GL_FLOAT, GL_FALSE, stride * 4,
                                  reinterpret_cast<const void*>(static_cast<intptr_t>(offset * 4)));
            offset += s;
            ++index;
        }
        glBindVertexArray(0);
    };
    makeVao(m_DynamicVao, m_DynamicVbo, {3, 2, 4});
    makeVao(m_LineVao, m_LineVbo, {3, 4});
    makeVao(m_OverlayVao, m_OverlayVbo, {2, 2, 4});
    // Stands in for a null texture in BindTexture: sampling it gives 1 in all four channels, so
    // multiplying by it changes nothing.
    m_White = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>(4, 255));
    EnsureShadowAtlas(1, 1);  // the lit shader's shadow sampler always has a depth texture behind it
    EnsurePointAtlas(1);
    glGetError();  // nothing here is fatal; drawing reports its own errors
    return true;
}

// Makes or resizes the window-sized target and the scene's own, and does nothing while both sizes
// hold. m_RenderScale must be set first: 1920x1080 at 0.75 gives a 1440x810 scene. A resize
// discards the old contents.
void GlRenderer::EnsureTarget(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    const int sceneW = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * m_RenderScale)));
    const int sceneH = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * m_RenderScale)));
    if (m_Fbo && width == m_TargetW && height == m_TargetH && sceneW == m_SceneW && sceneH == m_SceneH)
        return;
    // The names are made once; a later resize gives the same objects new storage, so the
    // framebuffer ids stay the same.
    if (!m_Fbo) {
        glGenFramebuffers(1, &m_Fbo);
        glGenRenderbuffers(1, &m_ColorRb);
        glGenRenderbuffers(1, &m_DepthRb);
        glGenFramebuffers(1, &m_SceneFbo);
        glGenTextures(1, &m_SceneTex);
    }
    // The scene may be drawn smaller than the window (the render scale) and stretched by the post pass.
    glBindTexture(GL_TEXTURE_2D, m_SceneTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sceneW, sceneH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has no mipmaps, and GL's default minifying filter would make it incomplete for
    // sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, m_ColorRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_DepthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ColorRb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_DepthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("GL: the off-screen target {}x{} is incomplete", width, height);
    // The scene's own target shares the depth buffer (a bigger one is fine: drawing stays inside the
    // smallest attachment).
    glBindFramebuffer(GL_FRAMEBUFFER, m_SceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_SceneTex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_DepthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("GL: the scene target {}x{} is incomplete", width, height);
    // Recorded even if a target was incomplete, so the error is logged once per size and not each
    // frame.
    m_TargetW = width;
    m_TargetH = height;
    m_SceneW = sceneW;
    m_SceneH = sceneH;
}

namespace {
// A depth texture that shadow lookups compare against, with its framebuffer (made on first use).
void MakeDepthMap(unsigned& texture, unsigned& fbo, int width, int height, const char* what) {
    // Later calls reallocate the same texture, which drops the depths it held.
    if (!texture) {
        glGenTextures(1, &texture);
        glGenFramebuffers(1, &fbo);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns whether the given depth is less than or equal to the
    // stored one, not the depth itself. The linear filter can then blend neighbouring results and
    // soften the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // There is no colour attachment, so drawing and reading colour are switched off for this
    // framebuffer; some drivers call it incomplete otherwise.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("GL: the {} {}x{} is incomplete", what, width, height);
    // Callers must bind the framebuffer themselves afterwards, as both shadow steps do.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
}  // namespace

// Reallocates only when the size differs. SetLights takes its texel size from the width and height
// kept here, so they must follow the texture.
void GlRenderer::EnsureShadowAtlas(int width, int height) {
    if (m_ShadowAtlas && width == m_ShadowAtlasW && height == m_ShadowAtlasH) return;
    MakeDepthMap(m_ShadowAtlas, m_ShadowFbo, width, height, "shadow atlas");
    m_ShadowAtlasW = width;
    m_ShadowAtlasH = height;
}

// Sends the bones as three rows of four floats, leaving out the last row, which is 0 0 0 1 for an
// affine matrix. The program owning the locations must be in use.
void GlRenderer::UploadBones(const MeshDraw& d, int skinnedLocation, int bonesLocation) {
    if (!d.bones || d.boneCount <= 0) {
        // Uniforms keep their value between draws, so a rigid mesh after a skinned one has to
        // switch skinning off.
        glUniform1i(skinnedLocation, 0);
        return;
    }
    const int count = std::min(d.boneCount, Skinning::kMaxBones);
    m_BoneRows.resize(static_cast<size_t>(count) * 12);
    // Matrices are indexed by column first, so this transposes: bone 2, row 1, column 3 goes to 24
    // + 4 + 3 = 31 and holds the y translation.
    for (int b = 0; b < count; ++b)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                m_BoneRows[static_cast<size_t>(b * 12 + r * 4 + c)] = d.bones[b][c][r];
    glUniform1i(skinnedLocation, 1);
    glUniform4fv(bonesLocation, count * 3, m_BoneRows.data());
}

// Fills the atlas and m_ShadowMatrices for the frame's shadow views. It has to run before the
// camera passes, which read both, and it leaves the atlas framebuffer bound.
void GlRenderer::DrawShadowMaps(const FrameData& frame) {
    if (frame.shadowCount <= 0 || frame.passCount <= 0) return;
    const RenderSettings& s = frame.settings;
    const int res = std::clamp(s.shadowResolution, 128, 1024);
    // One map, two side by side, or two by two: no bigger than the allowed count needs.
    const int cols = s.maxShadowMaps > 1 ? 2 : 1, rows = s.maxShadowMaps > 2 ? 2 : 1;
    // A resolution of 512 with three maps allowed gives two by two tiles, a 1024x1024 atlas.
    EnsureShadowAtlas(res * cols, res * rows);
    glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowFbo);
    // A depth clear obeys the depth mask, so writes must be on before the tiles are cleared.
    glDepthMask(GL_TRUE);
    // Only the tiles in use are cleared (each below): an unused tile is never looked up.
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Both faces: thin doors and single planes must block light too; the offsets keep surfaces from
    // shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(s.shadowSlopeBias, s.shadowDepthBias);
    glUseProgram(m_Depth.id);
    // Casters: what the main view draws that the light reaches (its light list holds the light).
    const std::vector<MeshDraw>& draws = frame.passes[0].opaque;
    for (int k = 0; k < frame.shadowCount; ++k) {
        const ShadowView& v = frame.shadows[static_cast<size_t>(k)];
        // Tiles fill row by row: with two columns, k = 3 is column 1, row 1.
        const int col = k % cols, row = k / cols;
        glViewport(col * res, row * res, res, res);
        // The viewport does not limit glClear; without the scissor, clearing one tile would wipe
        // those already drawn.
        glScissor(col * res, row * res, res, res);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUniformMatrix4fv(m_DepthU.viewProj, 1, GL_FALSE, &v.viewProj[0][0]);
        // Clip space to this tile's texture coordinates and depth 0..1.
        const float cw = static_cast<float>(cols), rh = static_cast<float>(rows);
        Matrix4 tile(1);
        // Column 1 of 2 gets a scale of 0.25 and an offset of 0.75, so clip x from -1 to 1 lands
        // on 0.5 to 1. The offset sits in the fourth column and is multiplied by w, so it survives
        // the perspective divide.
        tile[0][0] = 0.5f / cw;
        tile[1][1] = 0.5f / rh;
        tile[2][2] = 0.5f;
        tile[3] =
            Vector4((0.5f + static_cast<float>(col)) / cw, (0.5f + static_cast<float>(row)) / rh, 0.5f, 1);
        const Matrix4 lookup = tile * v.viewProj;
        // Stored one after another as 16 floats each, the layout UseLit uploads as a single array.
        std::memcpy(&m_ShadowMatrices[k * 16], &lookup[0][0], sizeof(float) * 16);
        DrawDepthFor(draws, v.light);
    }
    // The offset and the scissor would otherwise carry over into the scene. Face culling stays
    // off, and DrawPass turns it on again.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// The opaque draws that `light` reaches, into the bound depth target (shadow maps of both kinds).
void GlRenderer::DrawDepthFor(const std::vector<MeshDraw>& draws, int light) {
    // Compared by pointer to save binding the same vertex array twice in a row. That holds because
    // nothing else in the loop changes the binding.
    const Mesh* lastMesh = nullptr;
    for (const MeshDraw& d : draws) {
        // A draw without a material counts as opaque and casts a shadow.
        if (d.material && d.material->blend != BlendMode::Opaque) continue;
        // Searches just the first `lightCount` entries, as the rest of the array is not part of
        // the list. A draw that does not list the light casts no shadow from it.
        if (std::find(d.lights.begin(), d.lights.begin() + d.lightCount, light) ==
            d.lights.begin() + d.lightCount)
            continue;
        UploadBones(d, m_DepthU.skinned, m_DepthU.bones);
        glUniformMatrix4fv(m_DepthU.model, 1, GL_FALSE, &d.model[0][0]);
        if (d.mesh != lastMesh) {
            BindMesh(*d.mesh);
            lastMesh = d.mesh;
        }
        // SubMeshStart counts indices and GL wants bytes: a start of 300 is byte 1200 of the index
        // buffer.
        const size_t offset = d.mesh->SubMeshStart(d.subMesh);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.mesh->subMeshes[d.subMesh].size()),
                       GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset * 4));
    }
}

// Three tiles across and two down, one per side of the light: a side of 256 makes a 768x512 map.
void GlRenderer::EnsurePointAtlas(int side) {
    if (m_PointAtlas && side == m_PointSide) return;
    MakeDepthMap(m_PointAtlas, m_PointFbo, side * 3, side * 2, "point shadow map");
    m_PointSide = side;
}

// The point light's six sides: what the main view draws that the light reaches, drawn six times.
void GlRenderer::DrawPointShadow(const FrameData& frame) {
    const int light = frame.pointShadow.light;
    // A negative index means that no point light casts this frame. m_PointMatrices then keeps old
    // values, and UseLit skips uploading them on the same test.
    if (light < 0 || frame.passCount <= 0) return;
    const RenderSettings& s = frame.settings;
    const int side = std::clamp(s.pointShadowResolution, 64, 512);
    EnsurePointAtlas(side);
    glBindFramebuffer(GL_FRAMEBUFFER, m_PointFbo);
    glViewport(0, 0, side * 3, side * 2);
    // With the scissor off, the one clear below covers all six tiles, since they are all redrawn.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(s.shadowSlopeBias, s.shadowDepthBias);
    glUseProgram(m_Depth.id);
    const std::vector<MeshDraw>& draws = frame.passes[0].opaque;
    for (int f = 0; f < 6; ++f) {
        // Face 4 is column 1, row 1.
        const int col = f % 3, row = f / 3;
        glViewport(col * side, row * side, side, side);
        const Matrix4& viewProj = frame.pointShadow.viewProj[static_cast<size_t>(f)];
        glUniformMatrix4fv(m_DepthU.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        Matrix4 tile(1);
        // As for the spot maps, but with three columns and two rows: column 1 has a scale of 1/6
        // and an offset of 1/2, so clip x from -1 to 1 covers 1/3 to 2/3.
        tile[0][0] = 0.5f / 3;
        tile[1][1] = 0.5f / 2;
        tile[2][2] = 0.5f;
        tile[3] =
            Vector4((0.5f + static_cast<float>(col)) / 3, (0.5f + static_cast<float>(row)) / 2, 0.5f, 1);
        const Matrix4 lookup = tile * viewProj;
        std::memcpy(&m_PointMatrices[f * 16], &lookup[0][0], sizeof(float) * 16);
        DrawDepthFor(draws, light);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

// Binds to whichever texture unit is active and uploads the pixels if the slot is out of date.
// Callers choose the unit first.
void GlRenderer::BindTexture(const Texture* t) {
    if (!t) t = m_White.get();
    GpuSlot& slot = t->Gpu();
    // The slot lives on the texture, so it is shared by everything that draws it. A slot from
    // another context holds names that mean nothing here, so it is started again and not deleted.
    if (slot.context != m_Context) {
        slot = GpuSlot{};
        slot.context = m_Context;
        glGenTextures(1, &slot.id);
    }
    glBindTexture(GL_TEXTURE_2D, slot.id);
    // A fresh slot must differ in version from the texture, or its pixels would not be uploaded.
    if (slot.version == t->Version()) return;
    slot.version = t->Version();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t->Pixels().data());
    const bool repeat = t->GetWrap() == Texture::Wrap::Repeat;
    const bool nearest = t->GetFilter() == Texture::Filter::Nearest;
    const unsigned long long level = static_cast<unsigned long long>(t->Width()) * t->Height() * 4;
    // A full mipmap chain adds about a third: 256x256 is 262144 bytes, counted as 349525 with its
    // smaller levels.
    Account(g_TextureBytes, slot, repeat && !nearest ? level * 4 / 3 : level);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    if (repeat && !nearest) {
        // Surfaces seen at a slant need mipmaps; interface images and atlases do not.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // No mipmaps exist on this path, so the minifying filter must not ask for them.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    }
}

// Leaves the mesh's vertex array bound, ready for glDrawElements, and rebuilds its buffers when
// the mesh's version has moved on.
bool GlRenderer::BindMesh(const Mesh& mesh) {
    GpuSlot& slot = mesh.Gpu();
    if (slot.context != m_Context) {
        slot = GpuSlot{};
        slot.context = m_Context;
        glGenVertexArrays(1, &slot.id);
        glGenBuffers(1, &slot.id2);
        glGenBuffers(1, &slot.id3);
    }
    // Bound before the version test, so an unchanged mesh is ready too, and before the index
    // buffer, whose binding is recorded in the vertex array.
    glBindVertexArray(slot.id);
    if (slot.version == mesh.Version()) return true;
    slot.version = mesh.Version();
    const size_t n = mesh.vertices.size();
    // Tangents are used only with exactly one per vertex; a partial list is treated as none.
    const bool tangents = mesh.tangents.size() == n && n > 0;
    const bool skinned = mesh.IsSkinned() && mesh.boneWeights.size() == n;
    // A plain vertex is 8 floats, 32 bytes; tangents add 4 and skinning adds 8, so one with both
    // is 20 floats, 80 bytes.
    const size_t stride = 8 + (tangents ? 4 : 0) + (skinned ? 8 : 0);
    m_Scratch.resize(n * stride);
    for (size_t i = 0; i < n; ++i) {
        float* v = &m_Scratch[i * stride];
        const Vector3 p = mesh.vertices[i];
        // A vertex without a normal points up, and one without a texture coordinate gets zero, so
        // short lists do not shift the layout.
        const Vector3 nr = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
        const Vector2 t = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0);
        v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = nr.x, v[4] = nr.y, v[5] = nr.z, v[6] = t.x, v[7] = t.y;
        float* extra = v + 8;
        if (tangents) {
            const Vector4 tg = mesh.tangents[i];
            extra[0] = tg.x, extra[1] = tg.y, extra[2] = tg.z, extra[3] = tg.w;
            extra += 4;
        }
        if (skinned) {
            const auto& j = mesh.boneIndices[i];
            const Vector4 w = mesh.boneWeights[i];
            for (int k = 0; k < 4; ++k) {
                // Bone indices travel as floats so that the whole vertex stays one float array;
                // numbers this small are exact.
                extra[k] = static_cast<float>(j[static_cast<size_t>(k)]);
                extra[4 + k] = w[k];
            }
        }
    }
    // A copy, because broken indices are rewritten below and the mesh itself must stay as it is.
    std::vector<std::uint32_t> indices = mesh.Triangles();
    bool bad = false;
    for (auto& i : indices)
        if (i >= n) {
            i = 0;  // a broken index never reaches the GPU
            bad = true;
        }
    if (bad) Log::Error("Mesh {}: triangle indices beyond its {} vertices were dropped", mesh.name, n);
    // Vertex floats and indices are both 4 bytes.
    Account(g_MeshBytes, slot, (m_Scratch.size() + indices.size()) * 4);
    glBindBuffer(GL_ARRAY_BUFFER, slot.id2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Scratch.size() * 4), m_Scratch.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.id3);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei bytes = static_cast<GLsizei>(stride * 4);
    auto at = [](size_t floats) { return reinterpret_cast<const void*>(floats * 4); };
    for (int a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, bytes, at(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, bytes, at(3));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, bytes, at(6));
    size_t next = 8;
    if (tangents) {
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, bytes, at(next));
        next += 4;
    } else {
        // The vertex array remembers its enabled attributes, so a mesh that lost its tangents must
        // turn this one off or it would read past the new layout. A disabled attribute gives one
        // constant value.
        glDisableVertexAttribArray(3);
    }
    if (skinned) {
        glEnableVertexAttribArray(4);
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, bytes, at(next));
        // The weights follow the four indices, and both follow the tangents if there are any, as
        // packed above.
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, bytes, at(next + 4));
    } else {
        glDisableVertexAttribArray(4);
        glDisableVertexAttribArray(5);
    }
    return true;
}

// For programs outside the lit set; UseLit sends the same values through cached locations. `p`
// must be in use, as glUniform writes to the current program. The fog mode goes as a float to
// share the vector.
void GlRenderer::SetFog(const Program& p, const FrameData& frame) {
    const RenderSettings& s = frame.settings;
    glUniform4f(p.Uniform("u_Fog"), static_cast<float>(s.fog), s.fogStart, s.fogEnd, s.fogDensity);
    glUniform3f(p.Uniform("u_FogColor"), s.fogColor.r, s.fogColor.g, s.fogColor.b);
}

// Puts the key's program in use and gives it the values shared by the whole pass. The returned
// locations belong to that program, so they must not be used after another one is bound.
const GlLitPrograms::Uniforms& GlRenderer::UseLit(int key, const FrameData& frame, const CameraPass& pass) {
    GlLitPrograms::Program& p = m_LitPrograms.For(key);
    glUseProgram(p.id);
    const auto& u = p.u;
    // Uniforms stay with their program, so one already filled in this pass needs no more. This
    // also holds when several keys fall back to the general program, as these values do not depend
    // on the key.
    if (p.pass == m_PassCounter) return u;
    p.pass = m_PassCounter;
    const Matrix4 viewProj = pass.projection * pass.view;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform3f(u.cameraPos, pass.position.x, pass.position.y, pass.position.z);
    glUniform3f(u.ambient, SrgbToLinear(frame.ambient.r), SrgbToLinear(frame.ambient.g),
                SrgbToLinear(frame.ambient.b));
    // Sampler units: 0 for the main texture, 1 for the normal map, 2 and 3 for the shadow maps.
    // DrawPass and DrawMeshes bind to the same numbers.
    glUniform1i(u.texture, 0);
    glUniform1i(u.normalMap, 1);
    glUniform1i(u.shadowAtlas, 2);
    if (frame.shadowCount > 0)
        glUniformMatrix4fv(u.shadowMatrix, frame.shadowCount, GL_FALSE, m_ShadowMatrices);
    glUniform1i(u.pointAtlas, 3);
    if (frame.pointShadow.light >= 0) glUniformMatrix4fv(u.pointMatrix, 6, GL_FALSE, m_PointMatrices);
    const RenderSettings& rs = frame.settings;
    // The brightness goes as its inverse, a gamma exponent: 2 sends 0.5. It was clamped to 0.5 or
    // more, so the division is sound.
    glUniform4f(u.tone, rs.exposure, static_cast<float>(rs.toneMapping), rs.whitePoint, 1.0f / m_Brightness);
    if (frame.directional >= 0) {
        const FrameLight& d = frame.lights[frame.directional];
        glUniform3f(u.dirLightDir, d.direction.x, d.direction.y, d.direction.z);
        glUniform3f(u.dirLightColor, d.color.x, d.color.y, d.color.z);
    } else {
        // Without a directional light the colour is black and adds nothing; the direction stays a
        // unit vector, so normalising it cannot divide by zero.
        glUniform3f(u.dirLightDir, 0, -1, 0);
        glUniform3f(u.dirLightColor, 0, 0, 0);
    }
    glUniform4f(u.fog, static_cast<float>(rs.fog), rs.fogStart, rs.fogEnd, rs.fogDensity);
    glUniform3f(u.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    return u;
}

// A draw's lights in the shader's three runs: spot lights with a map, the point light with its map,
// then the rest; each run's loop carries only its own lookups.
void GlRenderer::SetLights(const GlLitPrograms::Uniforms& u, const FrameData& frame, const MeshDraw& d) {
    // Fixed arrays of four floats per light, so a draw's `lightCount` must not exceed
    // kMaxLightsPerDraw.
    float pos[4 * kMaxLightsPerDraw], dir[4 * kMaxLightsPerDraw], col[4 * kMaxLightsPerDraw],
        shadow[4 * kMaxLightsPerDraw];
    int ends[3] = {0, 0, 0};
    int at = 0;
    for (int run = 0; run < 3; ++run) {
        for (int i = 0; i < d.lightCount; ++i) {
            const FrameLight& l = frame.lights[d.lights[i]];
            const bool spotMap = l.shadow >= 0 && l.shadow < frame.shadowCount;
            // Both must agree: the light is marked for the point map, and the map drawn this frame
            // is this light's.
            const bool pointMap = l.shadow == kPointShadowSlot && frame.pointShadow.light == d.lights[i];
            if ((run == 0 && !spotMap) || (run == 1 && !pointMap) || (run == 2 && (spotMap || pointMap)))
                continue;
            const bool spot = l.type == 0;
            const int k = at++ * 4;
            // The floor of 1e-4 keeps the span above zero when the inner and outer cones meet or
            // are swapped, since it is divided by next.
            const float outer = l.cosOuter, span = std::max(l.cosInner, l.cosOuter + 1e-4f) - outer;
            pos[k + 0] = l.position.x, pos[k + 1] = l.position.y, pos[k + 2] = l.position.z;
            pos[k + 3] = spot ? 1.0f / span : 1.0f;
            dir[k + 0] = l.direction.x, dir[k + 1] = l.direction.y, dir[k + 2] = l.direction.z;
            // With the scale in pos.w this makes a ramp over the cone, (cos - outer) / span. For
            // outer 0.8 and inner 0.9 it is cos * 10 - 8: 0 at the outer edge and 1 at the inner.
            // A light without a cone gets cos + 3, which is at least 2 and clamps to 1.
            dir[k + 3] = spot ? -outer / span : 3.0f;
            col[k + 0] = l.color.x, col[k + 1] = l.color.y, col[k + 2] = l.color.z;
            // Inverse squared range, so the shader can avoid a division; the floor covers a range
            // of 0.
            col[k + 3] = 1.0f / std::max(l.range * l.range, 1e-8f);
            const float texelPerMetre = spotMap ? frame.shadows[l.shadow].texelPerMetre
                                                : (pointMap ? frame.pointShadow.texelPerMetre : 0.0f);
            shadow[k + 0] = spotMap ? static_cast<float>(l.shadow) : 0.0f;
            shadow[k + 1] = frame.settings.shadowNormalOffset * texelPerMetre;
            // The size of one texel in the whole map, not in one tile, because the lookup matrices
            // give coordinates over the whole map.
            shadow[k + 2] =
                1.0f / static_cast<float>(std::max(1, pointMap ? m_PointSide * 3 : m_ShadowAtlasW));
            shadow[k + 3] =
                1.0f / static_cast<float>(std::max(1, pointMap ? m_PointSide * 2 : m_ShadowAtlasH));
        }
        // Ends are running totals: two mapped spots, the mapped point light and three others give
        // 2, 3 and 6.
        ends[run] = at;
    }
    glUniform3i(u.lightRuns, ends[0], ends[1], ends[2]);
    // With no lights the arrays keep old values, which the three zero ends leave outside the runs.
    if (at > 0) {
        glUniform4fv(u.lightPos, at, pos);
        glUniform4fv(u.lightDir, at, dir);
        glUniform4fv(u.lightColor, at, col);
        glUniform4fv(u.lightShadow, at, shadow);
    }
}

void GlRenderer::DrawMeshes(const FrameData& frame, const CameraPass& pass,
                            const std::vector<MeshDraw>& draws, bool blended, int& calls) {
    // Draws the list in its given order and sends only what changed since the draw before. The
    // remembered state is local to this call, so other code may change programs and GL state
    // between calls.
    if (draws.empty()) return;
    const Material* lastMaterial = nullptr;
    std::array<std::uint16_t, kMaxLightsPerDraw> lastLights{};
    int lastLightCount = -1;
    const Mesh* lastMesh = nullptr;
    const GlLitPrograms::Uniforms* bound = nullptr;
    int boundKey = -1;
    for (const MeshDraw& d : draws) {
        const Material& m = *d.material;
        const int features = GlLitPrograms::Features(m);
        if (const int key = GlLitPrograms::Key(features, frame.settings); key != boundKey || !bound) {
            // Uniforms belong to a program: a new one gets the material and lights again.
            bound = &UseLit(key, frame, pass);
            boundKey = key;
            lastMaterial = nullptr;
            lastLightCount = -1;
        }
        const auto& u = *bound;
        // The alpha below is sent as it is; the colours are converted to linear.
        if (&m != lastMaterial) {
            lastMaterial = &m;
            glUniform4f(u.color, SrgbToLinear(m.color.r), SrgbToLinear(m.color.g), SrgbToLinear(m.color.b),
                        m.color.a);
            glUniform3f(u.emission, SrgbToLinear(m.emissionColor.r), SrgbToLinear(m.emissionColor.g),
                        SrgbToLinear(m.emissionColor.b));
            glUniform4f(u.tilingOffset, m.tiling.x, m.tiling.y, m.offset.x, m.offset.y);
            glUniform1f(u.smoothness, Mathf::Clamp01(m.smoothness));
            // A variant has these bits compiled in; the general program reads them from here.
            glUniform1i(u.flags, features);
            glUniform1f(u.alphaCutoff, m.alphaCutoff);
            if (m.normalMap) {
                glActiveTexture(GL_TEXTURE1);
                BindTexture(m.normalMap.get());
                // BindTexture works on the active unit, so unit 0 must be active again before the
                // main texture is bound.
                glActiveTexture(GL_TEXTURE0);
            }
            BindTexture(m.mainTexture.get());
            if (m.doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            // Opaque lists rely on DrawPass having turned blending off.
            if (blended) SetBlend(m.blend);
        }
        // Compares the lists in order, so the same lights in another order are sent again. The
        // count of -1 set for a new program matches no draw and forces a send.
        if (d.lightCount != lastLightCount ||
            !std::equal(d.lights.begin(), d.lights.begin() + d.lightCount, lastLights.begin())) {
            lastLightCount = d.lightCount;
            lastLights = d.lights;
            SetLights(u, frame, d);
        }
        UploadBones(d, u.skinned, u.bones);
        glUniformMatrix4fv(u.model, 1, GL_FALSE, &d.model[0][0]);
        // The inverse transpose keeps normals at right angles to a stretched surface: scaling x by
        // 2 multiplies the normal's x by 0.5.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, &normal[0][0]);
        // This survives a change of program, because the vertex array is not part of the program.
        if (d.mesh != lastMesh) {
            BindMesh(*d.mesh);
            lastMesh = d.mesh;
        }
        const size_t offset = d.mesh->SubMeshStart(d.subMesh);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.mesh->subMeshes[d.subMesh].size()),
                       GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset * 4));
        ++calls;
    }
}

// Draws one camera: clear, opaque, decals, transparent, dynamic batches, then lines. The scene or
// window framebuffer must be bound and its size known, since the viewport is scaled to it.
void GlRenderer::DrawPass(const FrameData& frame, const CameraPass& pass, int& calls) {
    // Viewports are in window pixels; the scene target may be smaller.
    const float sx = static_cast<float>(m_SceneW) / static_cast<float>(std::max(1, m_TargetW));
    const float sy = static_cast<float>(m_SceneH) / static_cast<float>(std::max(1, m_TargetH));
    // With a 1920 wide window and a 960 wide scene, a viewport at 960 of width 960 becomes 480 to
    // 960.
    const PixelBox vp = ToPixels(
        {pass.viewport.x * sx, pass.viewport.y * sy, pass.viewport.width * sx, pass.viewport.height * sy});
    if (vp.w <= 0 || vp.h <= 0) return;
    glViewport(vp.x, vp.y, vp.w, vp.h);
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport; the scissor keeps this camera's clear out of the areas other
    // cameras draw.
    glScissor(vp.x, vp.y, vp.w, vp.h);
    glDepthMask(GL_TRUE);
    // 0 clears colour and depth, 1 clears depth alone, and other values draw over what is there.
    if (pass.clearFlags == 0) {
        glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clearFlags == 1) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    const Matrix4 viewProj = pass.projection * pass.view;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise triangles face front here, the opposite of GL's default.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // Each lit program takes this pass's frame-wide uniforms when first bound in it.
    ++m_PassCounter;
    // Material textures go through units 0 and 1, so the two maps stay bound for the whole pass.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, m_ShadowAtlas);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, m_PointAtlas);
    glActiveTexture(GL_TEXTURE0);

    DrawMeshes(frame, pass, pass.opaque, false, calls);
    // What follows is tested against the opaque depth but does not write its own, so blended
    // things do not cut holes in one another.
    glDepthMask(GL_FALSE);
    DrawDecals(frame, pass, calls);
    DrawMeshes(frame, pass, pass.transparent, true, calls);

    if (!pass.dynamicBatches.empty()) {
        glUseProgram(m_Dynamic.id);
        glUniformMatrix4fv(m_Dynamic.Uniform("u_ViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        glUniform3f(m_Dynamic.Uniform("u_CameraPos"), pass.position.x, pass.position.y, pass.position.z);
        glUniform1i(m_Dynamic.Uniform("u_Texture"), 0);
        SetFog(m_Dynamic, frame);
        const int additive = m_Dynamic.Uniform("u_Additive");
        glBindVertexArray(m_DynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, m_DynamicVbo);
        // The layout built in Init assumes 9 tightly packed floats, so a new field in the struct
        // has to change both.
        static_assert(sizeof(DynamicVertex) == 9 * sizeof(float));
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(pass.dynamicVertices.size() * sizeof(DynamicVertex)),
                     pass.dynamicVertices.data(), GL_STREAM_DRAW);
        // A double-sided material in the transparent list may have left culling off.
        glEnable(GL_CULL_FACE);
        for (const DynamicBatch& b : pass.dynamicBatches) {
            SetBlend(b.blend);
            glUniform1i(additive, b.blend == BlendMode::Additive ? 1 : 0);
            BindTexture(b.texture);
            // The vertices of all batches were uploaded together above; first and count select a
            // run of them.
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
            ++calls;
        }
    }
    if (!pass.lines.empty()) {
        glUseProgram(m_Lines.id);
        glUniformMatrix4fv(m_Lines.Uniform("u_ViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        glBindVertexArray(m_LineVao);
        glBindBuffer(GL_ARRAY_BUFFER, m_LineVbo);
        static_assert(sizeof(LineVertex) == 7 * sizeof(float));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pass.lines.size() * sizeof(LineVertex)),
                     pass.lines.data(), GL_STREAM_DRAW);
        SetBlend(BlendMode::Transparent);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(pass.lines.size()));
        ++calls;
    }
    // A depth clear does nothing while writes are off, so they are switched on again for whatever
    // clears next.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Draws the interface quads in pixels over the finished scene, into the framebuffer that is bound,
// merging neighbours that share a texture and clip into one call.
void GlRenderer::DrawOverlay(const FrameData& frame, int width, int height, int& calls) {
    if (!frame.overlay || frame.overlay->Empty()) return;
    const auto& quads = frame.overlay->Quads();
    m_Scratch.clear();
    m_Scratch.reserve(quads.size() * 6 * 8);
    // A quad becomes two triangles, 0 1 2 and 0 2 3, of 8 floats per vertex, so quad i starts at
    // vertex i * 6.
    for (const DrawQuad2D& q : quads)
        for (int k : {0, 1, 2, 0, 2, 3}) {
            const Vector2 p = q.corners[k], t = q.uvs[k];
            m_Scratch.insert(m_Scratch.end(),
                             {p.x, p.y, t.x, t.y, q.color.r, q.color.g, q.color.b, q.color.a});
        }
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    SetBlend(BlendMode::Transparent);
    glUseProgram(m_Overlay.id);
    glUniform2f(m_Overlay.Uniform("u_Screen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(m_Overlay.Uniform("u_Texture"), 0);
    glBindVertexArray(m_OverlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_OverlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Scratch.size() * 4), m_Scratch.data(),
                 GL_STREAM_DRAW);
    for (size_t i = 0; i < quads.size();) {
        // Merges only neighbours, because later quads must cover earlier ones: textures A A B A
        // take three calls, of 12, 6 and 6 vertices.
        size_t j = i + 1;
        while (j < quads.size() && quads[j].texture == quads[i].texture &&
               quads[j].clipped == quads[i].clipped && (!quads[i].clipped || quads[j].clip == quads[i].clip))
            ++j;
        if (quads[i].clipped) {
            // The clip is rounded by its edges like the viewports, so clip areas that touch leave
            // no gap.
            const PixelBox c = ToPixels(quads[i].clip);
            glEnable(GL_SCISSOR_TEST);
            glScissor(c.x, c.y, c.w, c.h);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        BindTexture(quads[i].texture.get());
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i * 6), static_cast<GLsizei>((j - i) * 6));
        ++calls;
        i = j;
    }
    // The scissor also limits blits, so one left on would crop the copy in Present.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Marks on surfaces: blended over what the opaque pass drew, pulled towards the camera in depth so
// they win against the surface under them at every distance and slope.
void GlRenderer::DrawDecals(const FrameData& frame, const CameraPass& pass, int& calls) {
    if (pass.decals.empty()) return;
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    DrawMeshes(frame, pass, pass.decals, true, calls);
    // Left on, the offset would pull the transparent meshes drawn next towards the camera as well.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

// Filled by position, so this order must match the order of the members in PostUniforms.
GlRenderer::PostUniforms GlRenderer::PostUniformsOf(const Program& p) {
    return {p.Uniform("u_Scene"), p.Uniform("u_Texel"), p.Uniform("u_Effects"), p.Uniform("u_Vignette"),
            p.Uniform("u_Grain"), p.Uniform("u_Time"),  p.Uniform("u_AimBlur"), p.Uniform("u_Damage")};
}

// Finds the post program compiled for these effects, linking it on first use, and leaves it in use
// so the caller can set uniforms at once. `exact` selects a separate variant for a scene as large
// as the target.
const GlRenderer::PostUniforms& GlRenderer::UsePost(int effects, bool exact) {
    // The effects fill the lower half of the table and `exact` adds half its size: in a table of
    // 16, effects 5 would be set 5, or 13 when exact. The mask needs the size to be a power of
    // two.
    const int set = (effects & (kPostSets / 2 - 1)) | (exact ? kPostSets / 2 : 0);
    if (!m_PostSet[set]) {
        const std::string source = "#define POST_EFFECTS " + std::to_string(set & (kPostSets / 2 - 1)) +
                                   "\n" + (exact ? "#define POST_EXACT\n" : "") + GlShaders::kPostFragment;
        std::string error;
        Program p;
        p.id = GlShaders::Link(GlShaders::kPostVertex, source.c_str(), m_Es, &error);
        if (p.id) {
            m_PostSet[set] = p.id;
            m_PostSetU[set] = PostUniformsOf(p);
        } else {
            Log::Warning(
                "Renderer: the post program for effects {} did not build ({}); the general one draws them",
                set, error);
            // Storing the general program marks the set as settled, so the failing link and its
            // warning are not repeated.
            m_PostSet[set] = m_Post.id;
            m_PostSetU[set] = m_PostU;
        }
    }
    glUseProgram(m_PostSet[set]);
    return m_PostSetU[set];
}

// Reads the scene texture and writes the window-sized target. They must be different framebuffers,
// since sampling a texture while drawing into it is undefined.
void GlRenderer::DrawPost(int effects, const FrameData& frame) {
    const RenderSettings& settings = frame.settings;
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glViewport(0, 0, m_TargetW, m_TargetH);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    const PostUniforms& u = UsePost(effects, m_SceneW == m_TargetW && m_SceneH == m_TargetH);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_SceneTex);
    glUniform1i(u.scene, 0);
    // One texel of the scene, not of the window, because the scene texture is what is sampled.
    glUniform2f(u.texel, 1.0f / static_cast<float>(m_SceneW), 1.0f / static_cast<float>(m_SceneH));
    glUniform1i(u.effects, effects);
    glUniform1f(u.vignette, settings.vignette);
    glUniform1f(u.grain, settings.filmGrain);
    // Counts frames as sixtieths of a second and wraps after 1000, so it stays between 0 and 16.65
    // and keeps its precision as a float; frame 1500 gives 500 / 60, about 8.33.
    glUniform1f(u.time, static_cast<float>(m_FrameCounter % 1000) / 60.0f);
    glUniform1f(u.aimBlur, Mathf::Clamp01(frame.post.aimBlur) * settings.aimBlur);
    const Color& tint = frame.post.damageColor;
    glUniform4f(u.damage, tint.r, tint.g, tint.b, Mathf::Clamp01(frame.post.damage) * settings.damageTint);
    glBindVertexArray(m_PostVao);
    // One triangle with no buffer behind it; the vertex shader has just the vertex number to work
    // from.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// Returns the draw calls of the camera passes and the overlay; shadow maps and the post pass are
// not counted. The result stays in the off-screen target until Present.
int GlRenderer::DrawFrame(const FrameData& frame, int width, int height) {
    ++m_FrameCounter;
    // The player's settings change from a menu, seldom: read them again only after a change.
    if (const unsigned revision = Settings::Revision(); revision != m_SettingsRevision) {
        m_SettingsRevision = revision;
        m_Brightness = Brightness();
        // Clamped before it is cast to RenderQuality, so a value such as 7 in the settings acts as
        // 2.
        m_Quality = std::clamp(Settings::GetInt("quality", static_cast<int>(RenderQuality::High)), 0, 2);
        m_PlayerScale = RenderScale();
        // "dynamicResolution" 1: the scene's scale follows the frame time, aiming at 60 a second.
        m_DynamicScale.Configure(Settings::GetInt("dynamicResolution", 0) != 0 ? 1000.0f / 60 : 0.0f,
                                 m_PlayerScale);
    }
    const auto now = std::chrono::steady_clock::now();
    // On the first frame there is no earlier start, and the 0 passed instead is ignored by
    // DynamicResolution::Frame.
    const double sinceLast = m_LastFrameStart.time_since_epoch().count() != 0
                                 ? std::chrono::duration<double, std::milli>(now - m_LastFrameStart).count()
                                 : 0.0;
    m_LastFrameStart = now;
    // Has to come before EnsureTarget, which sizes the scene from it, so a new scale applies to
    // this same frame.
    m_RenderScale = m_DynamicScale.Frame(sinceLast);
    DrawShadowMaps(frame);
    DrawPointShadow(frame);
    EnsureTarget(width, height);
    const int effects =
        PostActive(PostEffectsFor(static_cast<RenderQuality>(m_Quality), frame.settings), frame.post);
    const bool scaled = m_SceneW != m_TargetW || m_SceneH != m_TargetH;
    // With no effects and no scaling the scene goes straight into the final target, which saves a
    // copy.
    glBindFramebuffer(GL_FRAMEBUFFER, effects || scaled ? m_SceneFbo : m_Fbo);
    glViewport(0, 0, m_SceneW, m_SceneH);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // A first camera that clears the whole target does this clear itself: every pixel written once
    // less (on a software rasteriser a clear is a pass over memory).
    const bool firstClearsAll = frame.passCount > 0 && frame.passes[0].clearFlags == 0 && [&] {
        const PixelBox vp = ToPixels(frame.passes[0].viewport);
        // Measured in window pixels, before the render scale. A camera that leaves even a strip
        // uncovered fails this, and the clear below then prevents old pixels from showing there.
        return vp.x <= 0 && vp.y <= 0 && vp.x + vp.w >= m_TargetW && vp.y + vp.h >= m_TargetH;
    }();
    if (!firstClearsAll) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    int calls = 0;
    for (int i = 0; i < frame.passCount; ++i) DrawPass(frame, frame.passes[i], calls);
    if (effects) {
        DrawPost(effects, frame);
    } else if (scaled) {
        // Without effects a linear blit does the stretching. Only colour is copied, as the overlay
        // does not test depth.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_SceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Fbo);
        glBlitFramebuffer(0, 0, m_SceneW, m_SceneH, 0, 0, m_TargetW, m_TargetH, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        // The blit split the read and draw bindings; this joins them again for the overlay.
        glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    }
    // Drawn after the stretch at the target's own size, so text stays sharp at a low render scale.
    DrawOverlay(frame, m_TargetW, m_TargetH, calls);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        static int reported = 0;
        // At most five reports in the process, so an error repeated each frame does not flood the
        // log.
        if (reported++ < 5) Log::Error("GL: error 0x{:x} while drawing a frame", static_cast<unsigned>(e));
    }
    return calls;
}

// Copies the last frame to the window's framebuffer. Nothing is drawn again, so calling it twice
// shows the same frame.
void GlRenderer::Present(int width, int height) {
    if (!m_Fbo) EnsureTarget(width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes are copied pixel for pixel; when the window has changed size since the frame was
    // drawn, the picture is stretched smoothly.
    glBlitFramebuffer(0, 0, m_TargetW, m_TargetH, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      width == m_TargetW && height == m_TargetH ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::AddStats(RenderStats& stats) const {
    // These totals belong to the process's live context, not to this object, and Init sets them
    // back to zero.
    stats.textureBytes = static_cast<long long>(g_TextureBytes);
    stats.meshBytes = static_cast<long long>(g_MeshBytes);
    // Frame colour and depth (24 bits taken as 4 bytes), scene colour (RGBA8), the shadow atlas.
    const long long pixels = static_cast<long long>(m_TargetW) * m_TargetH;
    const long long scene = static_cast<long long>(m_SceneW) * m_SceneH;
    stats.renderScale = m_RenderScale;
    // The products are widened to long long before multiplying, so large targets do not overflow
    // an int. At 1920x1080 the first term is 16588800 bytes.
    stats.targetBytes = pixels * 8 + scene * 4 + static_cast<long long>(m_ShadowAtlasW) * m_ShadowAtlasH * 4;
}

// Reads the off-screen target, overlay included, so it does not depend on Present. Rows come
// bottom to top, as GL stores them. Before a target exists it returns false and leaves the
// arguments alone.
bool GlRenderer::ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (!m_Fbo) return false;
    width = m_TargetW;
    height = m_TargetH;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL keeps an error until it is read, so one raised earlier and not yet collected also makes
    // this false.
    return glGetError() == GL_NO_ERROR;
}

}  // namespace eng
