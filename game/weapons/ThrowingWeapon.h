#pragma once
#include "engine/core/Ref.h"
#include "game/equipment/EquipmentItem.h"
#include "game/items/ObjectTemplate.h"
#include "game/weapons/ThrowingSettings.h"

namespace eng {
template <class T>
class TypeBuilder;
class Camera;
}  // namespace eng

namespace Tavrin {

struct ThrowingWeaponGeneralModule {
    ObjectTemplate Projectile;
    ObjectTemplate ObjectToSpawn;
    eng::Vector3 ObjectToSpawnOffset{0};
    static void Describe(eng::TypeBuilder<ThrowingWeaponGeneralModule>& d);
};

// An item thrown whole (a grenade): the use press throws it far, the aim press lobs it short. The
// held item leaves the hands once the projectile is away.
class ThrowingWeapon : public EquipmentItem {
public:
    static void Describe(eng::TypeBuilder<ThrowingWeapon>& d);

    ThrowingWeapon() = default;
    ThrowingWeapon(const ThrowingWeapon& other);

    void Wield(const std::shared_ptr<SaveableItem>& item) override;
    bool TryUseOnce(eng::Camera* camera) override;
    void OnAimStart() override;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    // The launched copy of the last throw (null before one, or once it is gone).
    eng::GameObject* LastProjectile() const { return m_LastProjectile.get(); }

    ThrowingWeaponGeneralModule m_ThrowingWeaponSettings;
    ThrowingSettings m_LongThrowSettings;
    ThrowingSettings m_ShortThrowSettings;
    bool m_IsThrown = false;

private:
    void StartThrow(eng::Camera* camera, const ThrowingSettings& settings);
    void SpawnProjectile();
    // What is hidden when the hand lets go: the rig's held model, or this item's own "Model".
    eng::GameObject* ThrownModel();

    enum class Step { None, HideModel, Spawn };
    Step m_Step = Step::None;
    float m_StepTime = 0;
    float m_SpawnTime = 0;
    const ThrowingSettings* m_Throw = nullptr;
    eng::Ref<eng::Camera> m_ThrowCamera;
    eng::Ref<eng::GameObject> m_LastProjectile;
};

}  // namespace Tavrin
