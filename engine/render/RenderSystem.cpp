/*
 * Turns the registered components into one FrameData per frame: depth-sorted draw lists for each
 * camera, the lights each mesh uses, shadow choices and counts. Render drives it: BeginFrame
 * advances the frame number and the clocks, BuildPasses fills m_Frame, and the active surface
 * draws it. Without a surface only BeginFrame runs, and m_Pending leaves the building to the first
 * query. Within BuildPasses the lights come first, because draws store indices into
 * m_Frame.lights, and Count comes last, because it reads the finished passes. Lists and passes are
 * reused from frame to frame to keep allocations down.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalSystem.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleGeometry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PointShadowSelection.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/ShadowSelection.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace eng {
namespace {

// Six world-space planes with normals pointing inward. A point is inside the clip volume when -w
// <= x <= w, so r3 + r0 and r3 - r0 give the two x bounds, and likewise for y and z. The near
// plane follows GL's depth range, which starts at -w.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4& m) {
        // Rows of the view-projection matrix (GLM is column-major).
        auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
        const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        for (auto& p : planes) {
            // Unit normals make plane distances comparable with a radius. A zero normal is left
            // alone rather than divided by zero.
            const float len = glm::length(Vector3(p));
            if (len > 0) p /= len;
        }
    }
    // Rejects a sphere only when it lies wholly behind one plane, so one near a corner may pass
    // although it is outside. At distance -3 from a plane, radius 2 is rejected and radius 4 is
    // not.
    bool Sphere(Vector3 c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(Vector3(p), c) + p.w < -r) return false;
        return true;
    }
};

// The weights add up to 1, so white at intensity 1 gives 1. The result only ranks lights and tells
// black ones apart.
float Luminance(Vector3 c) {
    return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z;
}

// A layer outside 0 to 31 has no bit in the mask and shows in every camera; the range test also
// keeps the shift defined. Mask 5 shows layers 0 and 2.
bool LayerVisible(int mask, const GameObject& o) {
    const int layer = o.Layer();
    return layer < 0 || layer > 31 || (static_cast<unsigned>(mask) >> layer) & 1u;
}

// Writes six vertices, two triangles sharing the diagonal p[0] to p[2]. No index buffer is
// involved, so Count gets a batch's triangles by dividing its vertex count by 3.
void PushQuad(std::vector<DynamicVertex>& out, const Vector3 (&p)[4], const Vector2 (&uv)[4], Color c0,
              Color c1, Color c2, Color c3) {
    // p: bottom-left, bottom-right, top-right, top-left as seen by the viewer; clockwise triangles.
    out.push_back({p[0], uv[0], c0});
    out.push_back({p[3], uv[3], c3});
    out.push_back({p[2], uv[2], c2});
    out.push_back({p[0], uv[0], c0});
    out.push_back({p[2], uv[2], c2});
    out.push_back({p[1], uv[1], c1});
}

// t is not clamped here; the trail code clamps it before the call.
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The standard sRGB curve, a straight line near black and a power above it: 0.5 becomes about
// 0.214. Values above 1 are not clamped.
float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

RenderSystem::RenderSystem() {
    // Render sets the overlay's size only at its end, for the following frame, so the first frame
    // needs it here.
    m_Overlay.SetScreenSize(ScreenSize());
    // Made on first use, perhaps after the scene loaded: take that scene's settings now.
    if (Engine* e = Engine::Current())
        if (Scene* active = e->Scenes().Active()) SceneLoaded(*active);
}
RenderSystem::~RenderSystem() = default;

// A surface that reports a zero side, as a minimized window can, falls back to the headless size,
// which spares callers an empty screen.
Vector2 RenderSystem::ScreenSize() const {
    if (RenderSurface* s = ActiveRenderSurface()) {
        const Vector2 p = s->PixelSize();
        if (p.x > 0 && p.y > 0) return p;
    }
    return m_HeadlessSize;
}

// Replaces the settings as a whole. A scene without a render section gets the defaults, and fields
// are read into a fresh object, so no value of the previous scene carries over.
void RenderSystem::SceneLoaded(Scene& scene) {
    const auto& s = scene.Settings();
    if (!s.is_object() || !s.contains("render")) {
        m_Settings = {};
        return;
    }
    RenderSettings fresh;
    LoadContext ctx;
    ctx.file = scene.Path().empty() ? scene.Name() : scene.Path();
    ctx.field = "settings.render";
    FieldTraits<RenderSettings>::Read(s["render"], fresh, ctx);
    for (auto& e : ctx.errors) Log::Error("{}", e);
    fresh.Validate(ctx.file);
    m_Settings = fresh;  // what was read well is kept; the rest stays at the defaults
}

// Takes the first enabled camera with the tag, in the order they were added, then the first
// enabled one of whatever tag. Null when no camera is enabled.
Camera* RenderSystem::MainCamera() const {
    for (Camera* c : m_Cameras)
        if (c->IsActiveAndEnabled() && c->gameObject().Tag() == "MainCamera") return c;
    for (Camera* c : m_Cameras)
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

// A negative duration counts as 0. The line starts undrawn, which keeps BeginFrame from dropping
// it before Render has marked it, even if its time is already up.
void RenderSystem::AddDebugLine(Vector3 a, Vector3 b, Color color, float duration) {
    m_DebugLines.push_back({a, b, color, Time::Now() + std::max(0.0f, duration), false});
}

// Walks by index and reads the size anew at each step: a system added during Simulate may
// reallocate the vector, which would invalidate iterators. The newcomer is then simulated in the
// same walk.
void RenderSystem::Animate(float dt) {
    // A system may stop or destroy others only through calls that do not touch this list.
    for (size_t i = 0; i < m_Particles.size(); ++i) m_Particles[i]->Simulate(dt);
}

// Splits the enabled lights by use: ambient ones are summed into one colour, the brightest
// directional one is remembered by index, and lit point and spot ones become the candidates of
// SelectLights.
void RenderSystem::GatherLights() {
    m_Frame.lights.clear();
    m_PointLights.clear();
    Vector3 ambient(m_Settings.ambientColor.r, m_Settings.ambientColor.g, m_Settings.ambientColor.b);
    ambient *= m_Settings.ambientIntensity;
    int brightestDir = -1;
    // Starting below zero lets even a black directional light be chosen. Between equally bright
    // ones the first added stays.
    float brightest = -1;
    m_Stats.ambientLights = 0;
    for (Light* l : m_Lights) {
        if (!l->IsActiveAndEnabled()) continue;
        // This sRGB product feeds the ambient sum and the ranking; f.color below is the linear one
        // for shading. A negative intensity counts as 0 in both.
        const Vector3 c = Vector3(l->color.r, l->color.g, l->color.b) * std::max(0.0f, l->intensity);
        if (l->type == LightType::Ambient) {
            ambient += c;  // an sRGB colour, like the scene's; the GL backend takes it to linear
            ++m_Stats.ambientLights;
            continue;
        }
        FrameLight f;
        f.type = static_cast<int>(l->type);
        f.position = l->transform().Position();
        f.direction = l->transform().Forward();
        // Colours are picked as sRGB; light adds up in linear.
        f.color = Vector3(SrgbToLinear(l->color.r), SrgbToLinear(l->color.g), SrgbToLinear(l->color.b)) *
                  std::max(0.0f, l->intensity);
        f.range = l->EffectiveRange();
        f.castsShadows = l->shadows && (l->type == LightType::Spot || l->type == LightType::Point);
        // spotAngle is the full cone, so 60 degrees gives a half angle of 30 and cosOuter about
        // 0.866. A blend of 0.5 puts the inner edge at 15 degrees, cosInner about 0.966. The clamp
        // keeps the half angle strictly between 0 and 90 degrees.
        const float half = Mathf::Clamp(l->spotAngle, 0.1f, 179.0f) * 0.5f * Mathf::Deg2Rad;
        f.cosOuter = std::cos(half);
        f.cosInner = std::cos(half * (1 - Mathf::Clamp01(l->spotBlend)));
        const int index = static_cast<int>(m_Frame.lights.size());
        m_Frame.lights.push_back(f);
        if (l->type == LightType::Directional) {
            if (Luminance(c) > brightest) {
                brightest = Luminance(c);
                brightestDir = index;
            }
        } else if (Luminance(c) > 0) {
            // A black light stays in the frame's list and in the counts, but never takes one of a
            // draw's slots.
            m_PointLights.push_back(index);
        }
    }
    m_Frame.ambient = {ambient.x, ambient.y, ambient.z, 1};
    m_DirectionalLight = brightestDir;
    // With 11 candidates SelectLights walks m_PointLights; from 12 on it queries the grid.
    m_UseGrid = m_PointLights.size() >= kGridFromLights;
    if (m_UseGrid) {
        // Positions and ranges run parallel to m_PointLights. The frame indices go to Build as
        // well, because SelectLights uses what a query returns as indices into m_Frame.lights.
        m_GridPositions.clear();
        m_GridRanges.clear();
        for (int index : m_PointLights) {
            m_GridPositions.push_back(m_Frame.lights[index].position);
            m_GridRanges.push_back(m_Frame.lights[index].range);
        }
        m_LightGrid.Build(m_GridPositions, m_GridRanges, m_PointLights);
    }
    m_Frame.directional = brightestDir;
}

// Keeps the strongest lights for a bounding sphere in a short sorted array, by insertion. It is
// const but fills the shared m_Candidates when the grid is in use, so calls must not run in
// parallel.
void RenderSystem::SelectLights(MeshDraw& draw, Vector3 center, float radius) const {
    float scores[kMaxLightsPerDraw];
    int n = 0;
    const std::vector<int>* candidates = &m_PointLights;
    if (m_UseGrid) {
        m_LightGrid.Query(center, radius, m_Candidates);
        candidates = &m_Candidates;
    }
    for (int index : *candidates) {
        const FrameLight& l = m_Frame.lights[index];
        const Vector3 d = center - l.position;
        const float dist = glm::length(d);
        const float gap = dist - radius;
        // gap runs from the light to the sphere's surface and is negative when the light is
        // inside. A light whose range ends before the surface is skipped.
        if (gap >= l.range) continue;
        // With the light inside the sphere the cone test says nothing. The check also keeps dist
        // above zero for the division below.
        if (l.type == static_cast<int>(LightType::Spot) && dist > radius) {
            // Outside the cone by more than the object's angular size: no light reaches it.
            const float cosToCenter = glm::dot(d / dist, l.direction);
            const float sinObj = std::min(1.0f, radius / dist);
            // The angle from the cone's axis to the nearest edge of the sphere. A centre 50
            // degrees off axis, with radius 1 at distance 2, covers 30 degrees and leaves 20, so a
            // cone with a half angle of 30 still reaches it.
            const float angle = std::acos(Mathf::Clamp(cosToCenter, -1.0f, 1.0f)) - std::asin(sinObj);
            if (angle > std::acos(l.cosOuter)) continue;
        }
        // The score falls with the square of the remaining range: a gap of 5 in a range of 10
        // leaves a quarter of the luminance, and a light touching the sphere keeps all of it.
        const float r = std::max(0.0f, gap) / l.range;
        const float score = Luminance(l.color) * (1 - r) * (1 - r);
        // Keep the brightest few, best first.
        int at = n < kMaxLightsPerDraw ? n : kMaxLightsPerDraw;
        while (at > 0 && scores[at - 1] < score) --at;
        // The list is full and this light beats none of it. Only smaller scores are passed on the
        // way up, so a tie leaves the earlier light in front.
        if (at >= kMaxLightsPerDraw) continue;
        // Entries move down from the end to open the slot; when the list is full the weakest is
        // overwritten.
        const int last = std::min(n, kMaxLightsPerDraw - 1);
        for (int k = last; k > at; --k) {
            scores[k] = scores[k - 1];
            draw.lights[k] = draw.lights[k - 1];
        }
        scores[at] = score;
        // Stored in 16 bits, so indices into the frame's lights must stay below 65536.
        draw.lights[at] = static_cast<std::uint16_t>(index);
        n = std::min(n + 1, kMaxLightsPerDraw);
    }
    // The directional light has its own field and uses none of the slots; -1 means there is none.
    draw.lightCount = n;
    draw.directional = m_DirectionalLight;
}

// Refills a reused pass for one camera. It adds to the culled and renderers counts, so BeginFrame
// must have reset them for this frame.
void RenderSystem::BuildPass(const Camera& camera, CameraPass& pass) {
    pass.Clear();
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix();
    pass.position = camera.transform().Position();
    pass.viewport = camera.PixelRect();
    pass.clearFlags = static_cast<int>(camera.clearFlags);
    pass.clearColor = camera.backgroundColor;
    const Frustum frustum(pass.projection * pass.view);
    const Vector3 forward = camera.transform().Forward();
    const Vector3 camRight = camera.transform().Right(), camUp = camera.transform().Up();
    const int mask = camera.cullingMask;
    const long frame = m_Stats.frame;

    // Room for every sub-mesh in the scene, so that turning to face more of them never grows a list
    // in a steady frame: capacity changes only when renderers or meshes do. The count is taken again
    // while walking the renderers below; a renderer given a bigger mesh makes the next frame reserve.
    if (!m_SubMeshesKnown) {
        m_SubMeshes = 0;
        for (const MeshRenderer* r : m_Renderers)
            if (r->sharedMesh) m_SubMeshes += static_cast<size_t>(r->sharedMesh->SubMeshCount());
        m_SubMeshesKnown = true;
    }
    pass.opaque.reserve(m_SubMeshes);
    pass.transparent.reserve(m_SubMeshes);
    size_t subMeshes = 0;

    for (MeshRenderer* r : m_Renderers) {
        // Marked before any test: IsVisible compares this number with the one from MarkVisible, so
        // a renderer culled in all passes reads as not visible.
        r->MarkFrame(frame);
        // Counted ahead of the skips, as in the loop above, so that hidden and culled renderers
        // keep their room in the lists.
        if (r->sharedMesh) subMeshes += static_cast<size_t>(r->sharedMesh->SubMeshCount());
        if (!r->sharedMesh || !r->IsActiveAndEnabled()) continue;
        if (!LayerVisible(mask, r->gameObject())) {
            ++m_Stats.culled;
            continue;
        }
        const Mesh& mesh = *r->sharedMesh;
        auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r);
        // Without a skin the renderer takes the path of a rigid mesh.
        const std::vector<Matrix4>* skin = skinned ? skinned->SkinForFrame(frame) : nullptr;
        // Stays the identity for a skinned draw, whose sphere is tested against the frustum as
        // world space without a model matrix.
        Matrix4 model(1);
        Vector3 center;
        float radius = 0;
        if (skin) {
            skinned->SkinnedSphere(*skin, center, radius);
        } else {
            model = r->transform().LocalToWorld();
            r->DrawSphere(model, center, radius);
        }
        if (!frustum.Sphere(center, radius)) {
            ++m_Stats.culled;
            continue;
        }
        r->MarkVisible(frame);
        ++m_Stats.renderers;
        MeshDraw draw;
        draw.mesh = &mesh;
        draw.model = model;
        if (skin) {
            // Points into the renderer's own matrices without copying them, so they must stay in
            // place until the frame has been used.
            draw.bones = skin->data();
            draw.boneCount = static_cast<int>(skin->size());
        }
        // Distance along the view direction, not straight to the camera; negative for a centre
        // behind it.
        draw.depth = glm::dot(center - pass.position, forward);
        // Done once per renderer: its sub-meshes copy the same draw and so share lights and depth.
        SelectLights(draw, center, radius);
        for (int s = 0; s < mesh.SubMeshCount(); ++s) {
            // An empty sub-mesh would add a draw call without triangles.
            if (mesh.subMeshes[s].empty()) continue;
            draw.subMesh = s;
            draw.material = r->MaterialFor(s);
            (draw.material->blend == BlendMode::Opaque ? pass.opaque : pass.transparent).push_back(draw);
        }
    }
    // The larger count wins, so room freed by removed renderers is kept until an added one forces
    // a recount.
    m_SubMeshes = std::max(m_SubMeshes, subMeshes);
    Engine* engine = Engine::Current();
    // Runs before the sorts below. The callbacks lend this pass's frustum and light selection; the
    // frustum is captured by reference, so they are valid only during the call.
    if (const DecalSystem* decals = engine ? engine->FindSubsystem<DecalSystem>() : nullptr)
        decals->AppendDraws(
            pass, [&frustum](Vector3 c, float r) { return frustum.Sphere(c, r); },
            [this](MeshDraw& d, Vector3 c, float r) { SelectLights(d, c, r); });

    // Near to far for the opaque (less shading behind), far to near for what blends.
    std::sort(pass.opaque.begin(), pass.opaque.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.depth < b.depth; });
    std::sort(pass.transparent.begin(), pass.transparent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.depth > b.depth; });

    // Particles: billboards or velocity-stretched quads.
    const ParticleGeometry::View particleView{pass.position, camRight, camUp, forward};
    // A system that reports no bounds is skipped. Culling takes the system as a whole, not
    // particle by particle.
    for (ParticleSystem* ps : m_Particles) {
        Vector3 centre;
        float radius = 0;
        if (!ps->WorldBounds(centre, radius) || !LayerVisible(mask, ps->gameObject())) continue;
        if (frustum.Sphere(centre, radius))
            ParticleGeometry::Append(*ps, particleView, m_ParticleTexture.get(), m_Frame, pass);
    }

    // Trails: ribbons turned to face the camera.
    const float now = Time::Now();
    // Trails are not tested against the frustum. Fewer than two points make no segment.
    for (TrailRenderer* tr : m_Trails) {
        const auto& pts = tr->Points();
        if (pts.size() < 2 || !LayerVisible(mask, tr->gameObject())) continue;
        DynamicBatch batch;
        batch.kind = DynamicBatch::Kind::Trail;
        batch.texture = nullptr;
        batch.blend = tr->additive ? BlendMode::Additive : BlendMode::Transparent;
        batch.first = static_cast<std::uint32_t>(pass.dynamicVertices.size());
        // The whole trail is sorted by its last point, since a batch has a single depth.
        batch.depth = glm::dot(pts.back().position - pass.position, forward);
        // Keeps the age divisions below from dividing by zero when time is 0.
        const float life = std::max(tr->time, 1e-3f);
        // The half-width offset at point i: the direction between its neighbours crossed with the
        // line from the camera. An end point stands in for its missing neighbour. The width
        // follows the point's age: from 1 to 0 over 2 seconds it is 0.5 after 1 second, an offset
        // of 0.25.
        auto side = [&](size_t i) {
            const Vector3 a = pts[i > 0 ? i - 1 : 0].position,
                          b = pts[std::min(i + 1, pts.size() - 1)].position;
            const Vector3 along = b - a;
            Vector3 s = glm::cross(along, pts[i].position - pass.position);
            s = Vec::Normalized(s);
            const float t = Mathf::Clamp01((now - pts[i].born) / life);
            return s * (Mathf::LerpUnclamped(tr->width, tr->endWidth, t) * 0.5f);
        };
        auto colour = [&](size_t i) {
            return Lerp(tr->color, tr->endColor, Mathf::Clamp01((now - pts[i].born) / life));
        };
        static const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            // Neighbouring segments compute the same offset at their shared point, so the ribbon
            // has no gaps.
            const Vector3 s0 = side(i), s1 = side(i + 1);
            const Vector3 q[4] = {pts[i].position - s0, pts[i].position + s0, pts[i + 1].position + s1,
                                  pts[i + 1].position - s1};
            const Color c0 = colour(i), c1 = colour(i + 1);
            PushQuad(pass.dynamicVertices, q, uv, c0, c0, c1, c1);
            // Seen from the other side the ribbon would be culled; add the back face.
            const Vector3 back[4] = {q[1], q[0], q[3], q[2]};
            // Swapping the two corners at each end reverses the winding but leaves c0 and c1 at
            // their own ends. Each segment thus costs twelve vertices.
            PushQuad(pass.dynamicVertices, back, uv, c0, c0, c1, c1);
        }
        // first and count must span just what this trail appended, so nothing else may push
        // vertices in between.
        batch.count = static_cast<std::uint32_t>(pass.dynamicVertices.size()) - batch.first;
        pass.dynamicBatches.push_back(batch);
    }

    // 3D texts.
    for (TextMesh* tm : m_Texts) {
        if (tm->text.empty() || !LayerVisible(mask, tm->gameObject())) continue;
        const auto& glyphs = tm->Glyphs();
        const auto& font = tm->GetFont();
        if (glyphs.empty() || !font->Atlas()) continue;
        const Matrix4 model = tm->transform().LocalToWorld();
        const Vector3 center = Vector3(model[3]);
        // A rough bound from the character count instead of the laid-out glyphs: 10 characters of
        // size 0.5 give a radius of 0.5 * 11 * 2 = 11.
        if (!frustum.Sphere(center, tm->characterSize * (1 + static_cast<float>(tm->text.size())) * 2))
            continue;
        DynamicBatch batch;
        batch.kind = DynamicBatch::Kind::Text;
        batch.texture = font->Atlas().get();
        batch.blend = BlendMode::Transparent;
        batch.first = static_cast<std::uint32_t>(pass.dynamicVertices.size());
        batch.depth = glm::dot(center - pass.position, forward);
        for (const auto& g : glyphs) {
            // Glyph corners lie in the text's local plane z = 0; this takes them to world space,
            // as dynamic vertices carry no model matrix of their own.
            auto w = [&](float x, float y) { return Vector3(model * Vector4(x, y, 0, 1)); };
            const Vector3 q[4] = {w(g.min.x, g.min.y), w(g.max.x, g.min.y), w(g.max.x, g.max.y),
                                  w(g.min.x, g.max.y)};
            const Vector2 uv[4] = {{g.uvMin.x, g.uvMin.y},
                                   {g.uvMax.x, g.uvMin.y},
                                   {g.uvMax.x, g.uvMax.y},
                                   {g.uvMin.x, g.uvMax.y}};
            PushQuad(pass.dynamicVertices, q, uv, tm->color, tm->color, tm->color, tm->color);
        }
        batch.count = static_cast<std::uint32_t>(pass.dynamicVertices.size()) - batch.first;
        pass.dynamicBatches.push_back(batch);
    }
    // Far to near; equal depths keep their order (std::stable_sort would allocate every frame).
    std::sort(pass.dynamicBatches.begin(), pass.dynamicBatches.end(),
              [](const DynamicBatch& a, const DynamicBatch& b) {
                  return a.depth != b.depth ? a.depth > b.depth : a.first < b.first;
              });

    // Two vertices per line; Count adds one draw call for the whole list of a pass.
    if (m_DrawDebugLines)
        for (const DebugLine& l : m_DebugLines) {
            pass.lines.push_back({l.a, l.color});
            pass.lines.push_back({l.b, l.color});
        }
}

// Builds at once, with or without a surface. Marking debug lines as drawn and clearing the overlay
// are left to Render.
void RenderSystem::BuildFrame() {
    BeginFrame();
    BuildPasses();
}

void RenderSystem::BeginFrame() {
    // Only the frame number survives the reset. It starts at -1, so the first frame is 0.
    const long frame = m_Stats.frame + 1;
    m_Stats = RenderStats{};
    m_Stats.frame = frame;
    // A headless frame that nobody asked for is dropped here without being built.
    m_Pending = false;
    const float now = Time::Now();
    // A line lives until its time is up and it has been in at least one frame (duration 0: one frame).
    m_DebugLines.erase(std::remove_if(m_DebugLines.begin(), m_DebugLines.end(),
                                      [now](const DebugLine& l) { return l.drawn && now >= l.until; }),
                       m_DebugLines.end());
    for (TrailRenderer* t : m_Trails)
        if (t->IsActiveAndEnabled()) t->Sample(now);
    // The overlay is cleared after the frame: its counts are taken now, built or not.
    const auto& quads = m_Overlay.Quads();
    m_Stats.overlayQuads = static_cast<int>(quads.size());
    for (size_t i = 0; i < quads.size(); ++i) {
        // Neighbouring quads share a draw call when texture and clipping agree; the rectangle
        // matters only while clipping is on. Textures A, A, B, A make three calls.
        const bool sameAsPrevious = i > 0 && quads[i].texture == quads[i - 1].texture &&
                                    quads[i].clipped == quads[i - 1].clipped &&
                                    (!quads[i].clipped || quads[i].clip == quads[i - 1].clip);
        if (!sameAsPrevious) ++m_Stats.overlayDrawCalls;
    }
}

// Clearing the flag first means a frame is built at most once, however often it is queried. It
// sees the scene as it is at the query, and an overlay that Render has already emptied.
void RenderSystem::BuildPending() {
    if (!m_Pending) return;
    m_Pending = false;
    BuildPasses();
}

void RenderSystem::BuildPasses() {
    if (!m_ParticleTexture) m_ParticleTexture = Texture::Procedural("particle");
    m_Frame.screenSize = ScreenSize();
    m_Frame.settings = m_Settings;
    Engine* engine = Engine::Current();
    const PostEffects* post = engine ? engine->FindSubsystem<PostEffects>() : nullptr;
    m_Frame.post = post ? post->State() : PostState{};
    // A pointer, not a copy, which is why Render clears the overlay only after the surface has
    // drawn.
    m_Frame.overlay = &m_Overlay;
    GatherLights();

    // By depth, equal depths in the order they came (inserted in place: no sort buffer per frame).
    m_SortedCameras.clear();
    for (Camera* c : m_Cameras)
        if (c->IsActiveAndEnabled())
            m_SortedCameras.insert(
                std::upper_bound(m_SortedCameras.begin(), m_SortedCameras.end(), c,
                                 [](const Camera* a, const Camera* b) { return a->depth < b->depth; }),
                c);
    // Only grows: surplus passes keep their buffers for when a camera returns. They hold old data,
    // so readers must stop at passCount.
    if (m_Frame.passes.size() < m_SortedCameras.size()) m_Frame.passes.resize(m_SortedCameras.size());
    m_Frame.passCount = static_cast<int>(m_SortedCameras.size());
    for (size_t i = 0; i < m_SortedCameras.size(); ++i) BuildPass(*m_SortedCameras[i], m_Frame.passes[i]);
    // Shadows are chosen for the camera with the lowest depth, or from the origin when there is
    // none, so this has to follow the passes.
    const Vector3 viewer = m_Frame.passCount > 0 ? m_Frame.passes[0].position : Vector3(0);
    SelectShadows(m_Frame, viewer, m_Settings.maxShadowMaps, m_Settings.shadowResolution);
    SelectPointShadow(m_Frame, viewer, m_Settings.pointShadows, m_Settings.pointShadowResolution);
    Count();
}

// Adds to fields that BeginFrame zeroed, so a second call in the same frame would double them.
void RenderSystem::Count() {
    RenderStats& s = m_Stats;
    s.cameras = m_Frame.passCount;
    for (int i = 0; i < m_Frame.passCount; ++i) {
        const CameraPass& p = m_Frame.passes[i];
        // One call per mesh draw and per batch, one for a pass's lines, and the overlay's once at
        // the end. With 3 opaque, 1 transparent, 1 batch, lines and 2 overlay calls, one camera
        // makes 8.
        s.drawCalls += static_cast<int>(p.opaque.size() + p.transparent.size() + p.decals.size() +
                                        p.dynamicBatches.size());
        s.decals += static_cast<int>(p.decals.size());
        for (const auto* list : {&p.opaque, &p.transparent, &p.decals})
            for (const MeshDraw& d : *list)
                s.triangles += static_cast<int>(d.mesh->subMeshes[d.subMesh].size() / 3);
        for (const DynamicBatch& b : p.dynamicBatches) s.triangles += static_cast<int>(b.count / 3);
        if (!p.lines.empty()) ++s.drawCalls;
    }
    s.lights = static_cast<int>(m_Frame.lights.size());
    // Particles, trails and texts are counted once for the scene, whether or not a camera sees
    // them.
    for (ParticleSystem* ps : m_Particles)
        if (!ps->Particles().empty()) {
            ++s.particleSystems;
            s.particles += ps->ParticleCount();
        }
    for (TrailRenderer* t : m_Trails)
        if (t->Points().size() >= 2) ++s.trails;
    for (TextMesh* t : m_Texts)
        if (!t->text.empty()) ++s.textMeshes;
    s.debugLines = static_cast<int>(m_DebugLines.size());
    s.drawCalls += s.overlayDrawCalls;
}

void RenderSystem::Render() {
    if (RenderSurface* surface = ActiveRenderSurface()) {
        BuildFrame();
        m_Stats.glDrawCalls = surface->DrawFrame(m_Frame);
        surface->AddStats(m_Stats);
    } else {
        BeginFrame();
        m_Pending = true;
    }
    // Done on both paths, so debug lines expire in headless runs too.
    for (DebugLine& l : m_DebugLines) l.drawn = true;
    m_Overlay.Clear();
    // The window may have been resized, and the next frame's interface is laid out against this
    // size.
    m_Overlay.SetScreenSize(ScreenSize());
}

}  // namespace eng
