#pragma once
#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "game/equipment/FPEquipmentComponent.h"
#include "game/items/ObjectTemplate.h"

namespace eng {
template <class T>
class TypeBuilder;
class GameObject;
}  // namespace eng

namespace Tavrin {

class ProjectileBasedWeapon;

struct VisualEffectsSettings {
    ObjectTemplate MuzzleFlashTemplate;
    eng::Vector3 MuzzleFlashOffset{0};
    eng::Vector2 MuzzleFlashRandomScale{1, 1};
    eng::Vector3 MuzzleFlashRandomRot{0};
    ObjectTemplate TracerTemplate;
    eng::Vector3 TracerOffset{0};
    eng::Vector3 LightOffset{0};
    static void Describe(eng::TypeBuilder<VisualEffectsSettings>& d);
};

struct CasingEjectionSettings {
    ObjectTemplate CasingTemplate;
    float SpawnDelay = 0;
    float CasingScale = 1;
    float Spin = 0;
    eng::Vector3 SpawnOffset{0};
    eng::Vector3 SpawnVelocity{0};
    static void Describe(eng::TypeBuilder<CasingEjectionSettings>& d);
};

struct MagazineEjectionSettings {
    ObjectTemplate MagazineTemplate;
    float SpawnDelay = 0;
    eng::Vector3 MagazineOffset{0};
    eng::Vector3 MagazineAngularVelocity{0};
    static void Describe(eng::TypeBuilder<MagazineEjectionSettings>& d);
};

// Makes a gun's shots and reloads visible: the tracer, the muzzle flash and light pulse, the ejected
// casing and the dropped magazine, each taken from a pool. The points they start from are the
// rig's, or else the held model's nodes named Muzzle, CasingEjection and Magazine.
class GunVisualEffects : public FPEquipmentComponent {
public:
    static void Describe(eng::TypeBuilder<GunVisualEffects>& d);

    GunVisualEffects() = default;
    GunVisualEffects(const GunVisualEffects& other);

    void Initialize(EquipmentHandler& handler) override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void SpawnEffects(eng::RayHit hit);
    void SpawnMagazine();

    VisualEffectsSettings m_ParticleEffects;
    CasingEjectionSettings m_CasingEjection;
    MagazineEjectionSettings m_MagazineEjection;
    eng::Ref<ProjectileBasedWeapon> m_Weapon;
    float m_NextTimeCanSpawnVfx = 0;

    // Counts of what was handed out, for tests and the benchmarks.
    int TracersSpawned() const { return m_Tracers; }
    int FlashesSpawned() const { return m_Flashes; }
    int CasingsSpawned() const { return m_Casings; }
    eng::Vector3 LastTracerTarget() const { return m_LastTracerTarget; }

private:
    eng::GameObject* Point(int which);
    void SpawnCasing();
    void Listen(bool add);

    static constexpr int kPendingCasings = 8;
    std::array<float, kPendingCasings> m_CasingTimes{};
    int m_PendingCasingCount = 0;
    bool m_MagazinePending = false;
    float m_MagazineTime = 0;
    std::string m_FlashPool, m_TracerPool, m_CasingPool, m_MagazinePool;
    std::array<eng::Ref<eng::GameObject>, 3> m_Points;
    std::array<bool, 3> m_PointSearched{};
    bool m_Listening = false;
    int m_Tracers = 0, m_Flashes = 0, m_Casings = 0;
    eng::Vector3 m_LastTracerTarget{0};
};

}  // namespace Tavrin
