#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/NamedEnum.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"
#include "engine/render/RenderFrame.h"

namespace eng {

class Material;
class Mesh;
struct RayHit;

enum class DecalKind { BulletHole = 0, Blood = 1 };
template <>
struct EnumNames<DecalKind> {
    static constexpr std::pair<std::string_view, DecalKind> names[] = {{"bullet_hole", DecalKind::BulletHole},
                                                                       {"blood", DecalKind::Blood}};
};

// Marks left on the building's static surfaces: bullet holes and blood. A fixed pool (the scene's
// "decalBudget" render setting) where the oldest mark makes room for a new one; drawn lit, just in
// front of the surface and pulled towards the camera in depth so it never fights with it. A scene
// load wipes them.
class DecalSystem : public Subsystem {
public:
    static constexpr int kVariants = 4;     // pictures per kind, picked at random
    static constexpr float kLift = 0.002f;  // metres off the surface
    static constexpr int kMostDecals = 1024;

    // Places a mark of `size` metres on the surface through `position` whose outward normal is
    // `normal` (a ray hit's point and normal), in the current engine. False when nothing was placed
    // (no engine, a zero normal, a size not above 0, decals switched off by a budget of 0).
    static bool Spawn(Vector3 position, Vector3 normal, float size, DecalKind kind);
    // The same at a ray's hit; false as well for a hit on a body (it moves: the mark would float).
    static bool Spawn(const RayHit& hit, float size, DecalKind kind);

    bool Add(Vector3 position, Vector3 normal, float size, DecalKind kind);
    void Clear();
    int Count() const { return m_Count; }
    int Budget() const { return m_Budget; }

    void SceneLoaded(Scene& scene) override;

    struct Decal {
        Matrix4 model{1};
        Vector3 centre{0};
        float radius = 0;
        int material = 0;  // kind * kVariants + variant
    };
    const std::vector<Decal>& Decals() const { return m_Decals; }

    // Render side: the visible marks as draws of the pass's decal list, grouped by material.
    // `visible(centre, radius)` culls; `light(draw, centre, radius)` picks the lights.
    template <class Visible, class Lights>
    void AppendDraws(CameraPass& pass, Visible&& visible, Lights&& light) const {
        if (m_Count == 0) return;
        pass.decals.reserve(m_Decals.capacity());
        for (int m = 0; m < static_cast<int>(m_Materials.size()); ++m)
            for (int i = 0; i < m_Count; ++i) {
                const Decal& d = m_Decals[static_cast<size_t>(i)];
                if (d.material != m || !visible(d.centre, d.radius)) continue;
                MeshDraw draw;
                draw.mesh = m_Mesh.get();
                draw.material = m_Materials[static_cast<size_t>(m)].get();
                draw.model = d.model;
                light(draw, d.centre, d.radius);
                pass.decals.push_back(draw);
            }
    }

private:
    void Prepare();
    void Resize(int budget);
    float NextRandom();

    std::vector<Decal> m_Decals;  // capacity is the budget
    int m_Count = 0, m_Next = 0;  // live marks; the slot the next one takes (the oldest when full)
    int m_Budget = -1;
    bool m_WarnedOff = false;
    std::shared_ptr<Mesh> m_Mesh;
    std::array<std::shared_ptr<Material>, 2 * kVariants> m_Materials;
    std::uint32_t m_Rng = 0x6d2b79f5u;
};

}  // namespace eng
