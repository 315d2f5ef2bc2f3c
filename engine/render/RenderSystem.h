#pragma once
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/LightGrid.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"

namespace eng {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
class TextMesh;

// The renderer: every frame it gathers the enabled cameras, renderers, lights, particles, trails,
// 3D texts, debug lines and the interface overlay into a frame, draws it on the window when one is
// open. With no window the frame is built only when LastFrame() or LastFrameData() asks for it, so
// headless runs do not pay for drawing nobody sees; what it records is the same. Particles are
// simulated in the animation phase, headless too.
class RenderSystem : public Subsystem {
public:
    static constexpr int kOrder = 1000;
    int Order() const override { return kOrder; }

    RenderSystem();
    ~RenderSystem() override;

    void Animate(float dt) override;
    void Render() override;
    void SceneLoaded(Scene& scene) override;

    // The interface's quads for this frame; drawn over the scene, then cleared.
    DrawList2D& Overlay() { return m_Overlay; }
    const RenderStats& LastFrame() {
        BuildPending();
        return m_Stats;
    }
    const FrameData& LastFrameData() {
        BuildPending();
        return m_Frame;
    }

    // The window's size in pixels (1280x720 headless unless set).
    Vector2 ScreenSize() const;
    void SetScreenSize(Vector2 size) { m_HeadlessSize = size; }

    RenderSettings& Settings() { return m_Settings; }
    // Debug lines are recorded always but drawn only when asked (developer view).
    void SetDrawDebugLines(bool on) { m_DrawDebugLines = on; }
    bool DrawDebugLines() const { return m_DrawDebugLines; }
    void AddDebugLine(Vector3 a, Vector3 b, Color color, float duration);

    Camera* MainCamera() const;
    const std::vector<Camera*>& Cameras() const { return m_Cameras; }
    const std::vector<Light*>& Lights() const { return m_Lights; }
    const std::vector<MeshRenderer*>& Renderers() const { return m_Renderers; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return m_Particles; }

    // Components enter in OnEnable and leave in OnDisable.
    void Add(Camera* c) { m_Cameras.push_back(c); }
    void Remove(Camera* c) { Erase(m_Cameras, c); }
    void Add(Light* l) { m_Lights.push_back(l); }
    void Remove(Light* l) { Erase(m_Lights, l); }
    void Add(MeshRenderer* r) {
        m_Renderers.push_back(r);
        m_SubMeshesKnown = false;
    }
    void Remove(MeshRenderer* r) { Erase(m_Renderers, r); }
    void Add(ParticleSystem* p) { m_Particles.push_back(p); }
    void Remove(ParticleSystem* p) { Erase(m_Particles, p); }
    void Add(TrailRenderer* t) { m_Trails.push_back(t); }
    void Remove(TrailRenderer* t) { Erase(m_Trails, t); }
    void Add(TextMesh* t) { m_Texts.push_back(t); }
    void Remove(TextMesh* t) { Erase(m_Texts, t); }

    // Builds the frame without drawing it (benchmarks measure this part alone).
    void BuildFrame();

private:
    template <class T>
    static void Erase(std::vector<T*>& v, T* p) {
        for (size_t i = v.size(); i-- > 0;)
            if (v[i] == p) {
                v.erase(v.begin() + static_cast<long>(i));
                return;
            }
    }
    // What a frame needs whether it is built or not: clocks of trails and debug lines, the overlay's counts.
    void BeginFrame();
    void BuildPasses();
    void BuildPending();
    void GatherLights();
    void BuildPass(const Camera& camera, CameraPass& pass);
    void SelectLights(MeshDraw& draw, Vector3 center, float radius) const;
    void Count();

    // Lights of the grid's kind beyond this many are found through it.
    static constexpr size_t kGridFromLights = 12;
    std::vector<Camera*> m_Cameras;
    std::vector<Light*> m_Lights;
    std::vector<MeshRenderer*> m_Renderers;
    std::vector<ParticleSystem*> m_Particles;
    std::vector<TrailRenderer*> m_Trails;
    std::vector<TextMesh*> m_Texts;

    struct DebugLine {
        Vector3 a, b;
        Color color;
        float until;
        bool drawn;
    };
    std::vector<DebugLine> m_DebugLines;
    bool m_DrawDebugLines = false;

    RenderSettings m_Settings;
    DrawList2D m_Overlay;
    FrameData m_Frame;
    RenderStats m_Stats;
    Vector2 m_HeadlessSize{1280, 720};
    std::vector<Camera*> m_SortedCameras;
    std::vector<int> m_PointLights;  // indices of point and spot lights in m_Frame.lights
    int m_DirectionalLight = -1;
    std::shared_ptr<Texture> m_ParticleTexture;
    bool m_Pending = false;  // headless: the frame counted but not built yet
    // Sub-meshes of all renderers as last counted; pass lists are reserved for that many.
    size_t m_SubMeshes = 0;
    bool m_SubMeshesKnown = false;
    LightGrid m_LightGrid;
    bool m_UseGrid = false;
    std::vector<Vector3> m_GridPositions;
    std::vector<float> m_GridRanges;
    mutable std::vector<int> m_Candidates;
};

}  // namespace eng
