/*
 * Finds out which surface a ray hit and plays the matching effect from a pool prepared in advance.
 * On creation the manager loads the surface files, then builds one pool per surface and effect
 * kind, in that order because the pools are made from the loaded surfaces. A hit is resolved to a
 * surface, the surface to its index, and index and kind to a pool id; the pooled object then plays
 * and later returns itself. The static entry points do nothing when there is no manager.
 */
#include "game/world/SurfaceManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "game/world/ISurfaceDecals.h"
#include "game/world/ObjectPool.h"
#include "game/world/PoolingManager.h"
#include "game/world/SurfaceEffect.h"
#include "game/world/SurfaceIdentity.h"

namespace Tavrin {

namespace {
// The order must follow the values of SurfaceEffects, because the same number indexes this table
// and is cast to the enum.
constexpr const char* kKindNames[SurfaceManager::kPooledKinds] = {
    "SoftFootstep", "HardFootstep", "FallImpact", "BulletHit", "Slash", "Stab"};
// Shared by all managers and only counted up, so a manager created later gets fresh ids and its
// pool ids do not collide with earlier ones.
std::int64_t g_NextSurfaceId = 1;

// CacheSurfaceEffects repeats these two sizes when it reserves audio sources, so change them
// together.
int PoolSize(int kind) {
    return kind == static_cast<int>(SurfaceEffects::BulletHit) ? 50 : 25;
}
}  // namespace

void SurfaceManager::Describe(eng::TypeBuilder<SurfaceManager>& d) {
    d.Field("m_SpatializeAudio", &SurfaceManager::m_SpatializeAudio);
    d.Field("m_DefaultSurface", &SurfaceManager::m_DefaultSurface);
    d.Field("m_SurfacesPath", &SurfaceManager::m_SurfacesPath);
    d.Property<std::string>(
        "LastEffectSurface", [](const SurfaceManager& m) { return m.LastEffectSurface(); },
        [](SurfaceManager&, std::string) {});
    d.Property<std::string>(
        "LastEffectClip", [](const SurfaceManager& m) { return m.LastEffectClip(); },
        [](SurfaceManager&, std::string) {});
    d.Property<int>(
        "EffectsPlayed", [](const SurfaceManager& m) { return m.EffectsPlayed(); },
        [](SurfaceManager&, int) {});
    d.Property<int>(
        "SurfaceCount", [](const SurfaceManager& m) { return m.SurfaceCount(); },
        [](SurfaceManager&, int) {});
}

// Surfaces and pools belong to the live manager; a copy loads its own when it is created.
SurfaceManager::SurfaceManager(const SurfaceManager& other)
    : Singleton<SurfaceManager>(other),
      m_SpatializeAudio(other.m_SpatializeAudio),
      m_DefaultSurface(other.m_DefaultSurface),
      m_SurfacesPath(other.m_SurfacesPath) {}

void SurfaceManager::SpawnEffect(const eng::RayHit& hit, SurfaceEffects effect, float audioVolume) {
    if (SurfaceManager* manager = Instance()) manager->Internal_SpawnEffect(hit, effect, audioVolume);
}

void SurfaceManager::SpawnEffect(const eng::RayHit& hit, SurfaceEffects effect, float audioVolume,
                                 eng::Vector3 position, eng::Quaternion rotation) {
    if (SurfaceManager* manager = Instance())
        manager->Internal_SpawnEffectAt(hit, effect, audioVolume, position, rotation);
}

// Despite its name, surfaceId is the position in m_Surfaces, as SurfaceIndex returns it, not the
// surface's m_RuntimeId. With no ray hit to work from, this route leaves no decal.
void SurfaceManager::SpawnEffect(int surfaceId, SurfaceEffects effect, float audioVolume,
                                 eng::Vector3 position, eng::Quaternion rotation) {
    if (SurfaceManager* manager = Instance())
        manager->SpawnAt(surfaceId, effect, audioVolume, position, rotation);
}

const SurfaceInfo* SurfaceManager::GetSurfaceInfo(const eng::RayHit& hit) {
    SurfaceManager* manager = Instance();
    return manager ? manager->Internal_GetSurfaceInfo(hit) : nullptr;
}

const SurfaceInfo* SurfaceManager::Surface(int index) const {
    return index >= 0 && index < SurfaceCount() ? m_Surfaces[static_cast<size_t>(index)].get() : nullptr;
}

// Compares addresses, so only a surface owned by this manager is found. The -1 for others is
// turned away by SpawnAt.
int SurfaceManager::SurfaceIndex(const SurfaceInfo* surface) const {
    for (size_t i = 0; i < m_Surfaces.size(); ++i)
        if (m_Surfaces[i].get() == surface) return static_cast<int>(i);
    return -1;
}

// The guard keeps a repeated call from appending the surfaces a second time and building their
// pools again.
void SurfaceManager::OnCreate() {
    if (m_Loaded) return;
    m_Loaded = true;
    LoadSurfaces();
    CacheSurfaceEffects();
}

void SurfaceManager::LoadSurfaces() {
    namespace fs = std::filesystem;
    const fs::path folder = eng::Resources::FullPath(m_SurfacesPath);
    std::error_code ec;
    // The error_code form gives false for a missing folder instead of throwing.
    if (!fs::is_directory(folder, ec)) {
        eng::Log::Warning("{}: no surface folder \"{}\"; hits play no surface effects", gameObject().Path(),
                          m_SurfacesPath);
        return;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified. Sorting makes the surface indices repeatable, and also
    // settles which surface wins when two register the same texture.
    std::sort(files.begin(), files.end());
    std::string folderName = m_SurfacesPath;
    // Both "surfaces" and "surfaces/" thus give "surfaces/wood.json".
    if (!folderName.empty() && folderName.back() != '/') folderName += '/';
    for (const fs::path& file : files) {
        auto loaded = eng::Resources::LoadCatalogue<SurfaceInfo>(folderName + file.filename().string());
        if (!loaded) continue;  // the loader has said what is wrong with it
        // The name, id and texture set are written to a copy, leaving the loaded catalogue object
        // as it was.
        auto copy = std::make_shared<SurfaceInfo>(*loaded);
        copy->m_Name = file.stem().string();
        copy->m_RuntimeId = g_NextSurfaceId++;
        copy->CacheTextures();
        m_Surfaces.push_back(std::move(copy));
    }
}

void SurfaceManager::CacheSurfaceEffects() {
    // The pools below need a manager, so one is added to this object if the scene has none.
    if (!PoolingManager::Instance()) gameObject().AddComponent<PoolingManager>();
    // Runs parallel to m_Surfaces: the first index is the surface, the second the effect kind.
    m_PoolIds.resize(m_Surfaces.size());
    for (size_t s = 0; s < m_Surfaces.size(); ++s) {
        const SurfaceInfo& surface = *m_Surfaces[s];
        for (int k = 0; k < kPooledKinds; ++k) {
            // Runtime id 3 with kind 3 gives "3BulletHit". Building these strings once spares
            // SpawnAt from composing one for each hit.
            std::string id = std::to_string(surface.m_RuntimeId) + kKindNames[k];
            CreatePoolForEffect(surface.m_Name + "_" + kKindNames[k],
                                *surface.Effect(static_cast<SurfaceEffects>(k)), PoolSize(k), true, id);
            m_PoolIds[s][static_cast<size_t>(k)] = std::move(id);
        }
        // The surface is held by a shared pointer, so this address stays valid even if the vector
        // moves its elements.
        if (!m_DefaultSurface.empty() && surface.m_Name == m_DefaultSurface) m_DefaultSurfaceInfo = &surface;
    }
    // Every effect object may sound at once.
    if (eng::Engine::Current())
        eng::Audio::Current().ReserveSources(m_Surfaces.size() * (kPooledKinds - 1) * 25 +
                                             m_Surfaces.size() * 50);
    if (!m_DefaultSurface.empty() && !m_DefaultSurfaceInfo)
        eng::Log::Warning(
            "{}: default surface \"{}\" is not among the {} surfaces in {}; unknown surfaces play "
            "nothing",
            gameObject().Path(), m_DefaultSurface, m_Surfaces.size(), m_SurfacesPath);
}

// Builds a temporary template object, lets the pool be created from it and then destroys it. Init
// has to come before CreatePool, because copies take over the initialised state, and without it
// they would refuse to play.
void SurfaceManager::CreatePoolForEffect(const std::string& name, const SurfaceInfo::EffectPair& effectPair,
                                         int poolSize, bool autoShrink, const std::string& poolId) {
    PoolingManager* pools = PoolingManager::Instance();
    if (!pools) return;
    eng::GameObject& temp = eng::CreateObject(name);
    auto& effect = temp.AddComponent<SurfaceEffect>();
    effect.Init(effectPair.AudioEffect, effectPair.VisualEffect.Get(), m_SpatializeAudio);
    // The effect returns itself to the pool; the pool keeps no timed queue for it.
    effect.SetReleaseDelay(kEffectLifetime);
    pools->CreatePool(&temp, poolSize, poolSize, autoShrink, poolId, ObjectPool::kNeverRelease);
    eng::Destroy(&temp);
}

// Returns the identifier of the texture at the struck point: the dominant layer on a terrain,
// otherwise the main texture of the material there. Null means none could be determined. The
// string belongs to the terrain data or the texture, so the pointer must not be kept beyond them.
const std::string* SurfaceManager::GetMeshTextureId(const eng::RayHit& hit) {
    if (!hit.collider) return nullptr;
    const eng::GameObject& object = hit.collider->gameObject();
    if (const auto* terrain = dynamic_cast<const eng::TerrainCollider*>(hit.collider)) {
        const eng::Terrain& data = terrain->Data();
        const int layer = terrain->DominantLayer(hit.point);
        if (layer < 0 || layer >= static_cast<int>(data.layers.size())) return nullptr;
        return &data.layers[static_cast<size_t>(layer)];
    }
    const eng::Renderer* renderer = object.GetComponent<eng::Renderer>();
    if (!renderer || renderer->sharedMaterials.empty()) return nullptr;
    const auto& materials = renderer->sharedMaterials;
    if (!materials.front() || !materials.front()->mainTexture) return nullptr;
    const auto* mesh = dynamic_cast<const eng::MeshCollider*>(hit.collider);
    // Index 0 stands for shapes other than meshes and for convex meshes, where the struck triangle
    // is not looked up.
    size_t index = 0;
    if (mesh && !mesh->convex) {
        const int subMesh = mesh->SubMeshOfTriangle(hit.triangleIndex);
        if (subMesh < 0) return nullptr;  // a triangle the mesh does not hold
        // Fewer materials than sub-meshes: the last one covers the rest, as it is drawn.
        index = std::min(static_cast<size_t>(subMesh), materials.size() - 1);
    }
    // For example, sub-mesh 4 on an object with two materials gives min(4, 1) = 1, the second
    // material.
    const auto& material = materials[index];
    if (!material || !material->mainTexture) return nullptr;
    return &material->mainTexture->AssetPath();
}

// Tries three sources in turn: the name on a SurfaceIdentity, the texture at the struck point,
// then the default surface. An identity naming an unknown surface falls through to the texture.
// The result is null without surfaces or a collider, or when nothing matches and no default was
// found.
const SurfaceInfo* SurfaceManager::Internal_GetSurfaceInfo(const eng::RayHit& hit) const {
    if (m_Surfaces.empty() || !hit.collider) return nullptr;
    if (const auto* identity = hit.collider->gameObject().GetComponent<SurfaceIdentity>();
        identity && !identity->Surface().empty()) {
        for (const auto& s : m_Surfaces)
            if (s->m_Name == identity->Surface()) return s.get();
    }
    const std::string* texture = GetMeshTextureId(hit);
    if (!texture) return m_DefaultSurfaceInfo;
    for (const auto& s : m_Surfaces)
        if (s->HasTexture(*texture)) return s.get();
    return m_DefaultSurfaceInfo;
}

void SurfaceManager::Internal_SpawnEffect(const eng::RayHit& hit, SurfaceEffects effect, float audioVolume) {
    // A normal shorter than about 0.0001 (its square is compared with 1e-8) has no usable
    // direction, so straight up replaces it.
    const eng::Vector3 normal = glm::dot(hit.normal, hit.normal) > 1e-8f ? hit.normal : eng::Vector3(0, 1, 0);
    // LookRotation needs an up vector that is not parallel to the forward one. On a floor the
    // normal is (0, 1, 0), so the z axis serves as up; for unit normals the switch comes within
    // about 8 degrees of vertical.
    const eng::Vector3 up = std::fabs(normal.y) > 0.99f ? eng::Vector3(0, 0, 1) : eng::Vector3(0, 1, 0);
    Internal_SpawnEffectAt(hit, effect, audioVolume, hit.point, eng::Quat::LookRotation(normal, up));
}

void SurfaceManager::Internal_SpawnEffectAt(const eng::RayHit& hit, SurfaceEffects effect, float audioVolume,
                                            eng::Vector3 position, eng::Quaternion rotation) {
    const SurfaceInfo* surface = Internal_GetSurfaceInfo(hit);
    if (!surface) return;
    // The surface came from m_Surfaces, so its index is found.
    SpawnAt(SurfaceIndex(surface), effect, audioVolume, position, rotation);
    // Runs even when SpawnAt played nothing, for example for Hit, which has no pool; the decal
    // side decides for itself what to mark.
    ISurfaceDecals::Spawn(hit, effect, surface);
}

void SurfaceManager::SpawnAt(int surfaceIndex, SurfaceEffects effect, float audioVolume,
                             eng::Vector3 position, eng::Quaternion rotation) {
    const int kind = static_cast<int>(effect);
    // Turns away the -1 of SurfaceIndex as well as Hit, whose value 6 lies just past the pooled
    // kinds.
    if (surfaceIndex < 0 || surfaceIndex >= SurfaceCount() || kind < 0 || kind >= kPooledKinds) return;
    // Surfaces are loaded before their pool ids are filled in, so the second table is checked on
    // its own.
    if (static_cast<size_t>(surfaceIndex) >= m_PoolIds.size()) return;
    PoolingManager* pools = PoolingManager::Instance();
    if (!pools) return;
    PoolableObject* obj = pools->GetObject(
        m_PoolIds[static_cast<size_t>(surfaceIndex)][static_cast<size_t>(kind)], position, rotation);
    if (!obj) return;
    auto* fx = obj->gameObject().GetComponent<SurfaceEffect>();
    if (!fx) return;
    fx->Play(audioVolume);
    // Recorded only after the pool has supplied an object with a SurfaceEffect, so requests
    // dropped above neither count nor replace the last effect.
    m_LastSurface = m_Surfaces[static_cast<size_t>(surfaceIndex)].get();
    m_LastEffect = fx;
    ++m_EffectsPlayed;
}

std::string SurfaceManager::LastEffectSurface() const {
    return m_LastSurface ? m_LastSurface->m_Name : std::string();
}

// Asks the effect object at the time of the call instead of storing the clip's name, so the answer
// is empty when that object can no longer be reached.
std::string SurfaceManager::LastEffectClip() const {
    const SurfaceEffect* fx = m_LastEffect.get();
    return fx ? fx->LastClip() : std::string();
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::SurfaceManager, "Tavrin::SurfaceManager");
