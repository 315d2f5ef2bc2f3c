#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/items/ItemPickupRandomList.h"
#include "game/player/DamageResistance.h"
#include "game/player/IDamageable.h"

namespace eng {
template <class T>
class TypeBuilder;
class GameObject;
class RigidBody;
}  // namespace eng

namespace Tavrin {

// A breakable prop (a crate): takes hits until its health is gone, then gives way to its broken
// version, whose pieces fly apart, and goes away.
class DestructibleObject : public eng::Component, public IDamageable {
public:
    struct DebrisFragment {
        eng::Ref<eng::RigidBody> m_Piece;
        eng::Vector3 m_DefaultForceMin{0};
        eng::Vector3 m_DefaultForceMax{0};
        eng::RigidBody* Fragment() const { return m_Piece.get(); }
        void ApplyDefaultForce() const;
        static void Describe(eng::TypeBuilder<DebrisFragment>& d);
    };

    static void Describe(eng::TypeBuilder<DestructibleObject>& d);

    DestructibleObject() = default;
    DestructibleObject(const DestructibleObject& other);

    void OnStart() override;
    void TakeDamage(const HealthEventData& damage) override;
    LivingEntity* GetEntity() override { return nullptr; }

    float m_InitialHealth = 100;
    DamageResistance m_DamageResistance;
    ItemPickupRandomList m_AllPossibleLoot;
    int m_LootGiveAmount = 1;
    eng::Vector3 m_LootSpawnOffset{0};
    eng::Ref<eng::GameObject> m_DestroyedVersion;
    std::vector<DebrisFragment> m_DebrisFragments;
    bool m_ApplyDefaultDebrisForce = false;
    float m_CustomDebrisForceMult = 1;
    float m_CurrentHealth = 100;

    // The loot dropped when it broke (none while whole).
    const std::vector<eng::Ref<eng::GameObject>>& DroppedLoot() const { return m_DroppedLoot; }

private:
    void DestroyProp(const HealthEventData& damage);
    void SpawnLoot();
    std::vector<eng::Ref<eng::GameObject>> m_DroppedLoot;
    bool m_Broken = false;
};

}  // namespace Tavrin
