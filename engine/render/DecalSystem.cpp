#include "engine/render/DecalSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace eng {

bool DecalSystem::Spawn(Vector3 position, Vector3 normal, float size, DecalKind kind) {
    Engine* e = Engine::Current();
    if (!e) return false;
    return e->GetSubsystem<DecalSystem>().Add(position, normal, size, kind);
}

bool DecalSystem::Spawn(const RayHit& hit, float size, DecalKind kind) {
    if (!hit || hit.rigidbody()) return false;
    return Spawn(hit.point, hit.normal, size, kind);
}

float DecalSystem::NextRandom() {
    m_Rng ^= m_Rng << 13;
    m_Rng ^= m_Rng >> 17;
    m_Rng ^= m_Rng << 5;
    return static_cast<float>(m_Rng >> 8) / static_cast<float>(1u << 24);
}

void DecalSystem::Prepare() {
    if (m_Mesh) return;
    m_Mesh = Mesh::Primitive("plane", {1, 0, 1});  // 1 m square facing +y
    struct Look {
        const char* texture;
        float smoothness;
    };
    // No sheen: the flashlight sits by the eye, and any highlight would wash the marks out to grey.
    const Look looks[2] = {{"bullet_hole", 0.0f}, {"blood_splat", 0.0f}};
    for (int k = 0; k < 2; ++k)
        for (int v = 0; v < kVariants; ++v) {
            auto m = std::make_shared<Material>();
            m->name = std::string("Decal ") + looks[k].texture;
            m->SetTexture(looks[k].texture);
            m->blend = BlendMode::Transparent;
            m->smoothness = looks[k].smoothness;
            m->doubleSided = true;
            // One frame of the 2x2 sheet; frame 0 is the top left.
            m->tiling = {0.5f, 0.5f};
            m->offset = {0.5f * static_cast<float>(v % 2), 0.5f - 0.5f * static_cast<float>(v / 2)};
            m_Materials[static_cast<size_t>(k * kVariants + v)] = std::move(m);
        }
}

void DecalSystem::Resize(int budget) {
    if (budget == m_Budget) return;
    // Keep the newest marks that still fit, oldest first.
    std::vector<Decal> kept;
    kept.reserve(static_cast<size_t>(budget));
    const int keep = std::min(m_Count, budget);
    for (int i = m_Count - keep; i < m_Count; ++i) {
        const int slot = m_Count < static_cast<int>(m_Decals.size()) ? i : (m_Next + i) % m_Count;
        kept.push_back(m_Decals[static_cast<size_t>(slot)]);
    }
    m_Decals.clear();
    m_Decals.shrink_to_fit();
    m_Decals.reserve(static_cast<size_t>(budget));
    m_Decals.assign(kept.begin(), kept.end());
    m_Decals.resize(static_cast<size_t>(budget));
    m_Count = keep;
    m_Next = budget > 0 ? keep % budget : 0;
    m_Budget = budget;
}

bool DecalSystem::Add(Vector3 position, Vector3 normal, float size, DecalKind kind) {
    const int budget = Engine::Get().GetSubsystem<RenderSystem>().Settings().decalBudget;
    Resize(std::clamp(budget, 0, kMostDecals));
    if (m_Budget == 0) {
        if (!m_WarnedOff) {
            m_WarnedOff = true;
            Log::Warning("Decals: the decal budget is 0, so no marks are left on surfaces");
        }
        return false;
    }
    const float len = glm::length(normal);
    if (!(len > 1e-6f) || !(size > 0) || !std::isfinite(position.x + position.y + position.z)) return false;
    Prepare();
    const Vector3 n = normal / len;
    // A square turned at random about the normal, so repeated marks do not line up.
    const Vector3 ref = std::fabs(n.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
    Vector3 t = glm::normalize(glm::cross(n, ref));
    const float spin = NextRandom() * 2 * Mathf::PI;
    t = t * std::cos(spin) + glm::cross(n, t) * std::sin(spin);
    const Vector3 b = glm::cross(t, n);  // t, n, b: a right turn, so the winding stays as made
    Decal d;
    d.model =
        Matrix4(Vector4(t * size, 0), Vector4(n, 0), Vector4(b * size, 0), Vector4(position + n * kLift, 1));
    d.centre = position;
    d.radius = size * 0.7072f;
    const int variant = std::min(kVariants - 1, static_cast<int>(NextRandom() * kVariants));
    d.material = static_cast<int>(kind) * kVariants + variant;
    // The pool is full: the oldest mark gives up its slot.
    m_Decals[static_cast<size_t>(m_Next)] = d;
    m_Next = (m_Next + 1) % m_Budget;
    m_Count = std::min(m_Count + 1, m_Budget);
    return true;
}

void DecalSystem::Clear() {
    m_Count = 0;
    m_Next = 0;
}

void DecalSystem::SceneLoaded(Scene&) {
    Clear();
}

}  // namespace eng
