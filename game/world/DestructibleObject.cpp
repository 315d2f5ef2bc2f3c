/*
 * Gives a prop health and breaks it when that runs out. TakeDamage lowers the health and calls
 * DestroyProp at zero, which drops loot, shows the broken version, pushes the debris and finally
 * destroys this object. The broken flag is shared by these steps and lets the break happen only
 * once.
 */
#include "game/world/DestructibleObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Instantiate.h"
#include "game/player/HealthEventData.h"

namespace Tavrin {

void DestructibleObject::DebrisFragment::Describe(eng::TypeBuilder<DebrisFragment>& d) {
    d.Field("m_Piece", &DebrisFragment::m_Piece);
    d.Field("m_DefaultForceMin", &DebrisFragment::m_DefaultForceMin);
    d.Field("m_DefaultForceMax", &DebrisFragment::m_DefaultForceMax);
}

// Each axis is drawn separately: a minimum of (-1, 2, -1) and a maximum of (1, 4, 1) give a push
// of 2 to 4 along y and up to 1 either way along x and z.
void DestructibleObject::DebrisFragment::ApplyDefaultForce() const {
    eng::RigidBody* piece = m_Piece.get();
    if (!piece) return;
    const eng::Vector3 a = m_DefaultForceMin, b = m_DefaultForceMax;
    piece->AddForce(
        {eng::Random::Range(a.x, b.x), eng::Random::Range(a.y, b.y), eng::Random::Range(a.z, b.z)},
        eng::ForceKind::Impulse);
}

void DestructibleObject::Describe(eng::TypeBuilder<DestructibleObject>& d) {
    d.Field("m_InitialHealth", &DestructibleObject::m_InitialHealth);
    d.Field("m_DamageResistance", &DestructibleObject::m_DamageResistance);
    d.Field("m_AllPossibleLoot", &DestructibleObject::m_AllPossibleLoot);
    d.Field("m_LootGiveAmount", &DestructibleObject::m_LootGiveAmount);
    d.Field("m_LootSpawnOffset", &DestructibleObject::m_LootSpawnOffset);
    d.Field("m_DestroyedVersion", &DestructibleObject::m_DestroyedVersion);
    d.Field("m_DebrisFragments", &DestructibleObject::m_DebrisFragments);
    d.Field("m_ApplyDefaultDebrisForce", &DestructibleObject::m_ApplyDefaultDebrisForce);
    d.Field("m_CustomDebrisForceMult", &DestructibleObject::m_CustomDebrisForceMult);
    d.Field("m_CurrentHealth", &DestructibleObject::m_CurrentHealth);
}

// Copies the settings but not the current health, the broken flag or the dropped loot, so a copy
// of a damaged prop does not inherit its damage; OnStart fills the health.
DestructibleObject::DestructibleObject(const DestructibleObject& other)
    : eng::Component(other),
      m_InitialHealth(other.m_InitialHealth),
      m_DamageResistance(other.m_DamageResistance),
      m_AllPossibleLoot(other.m_AllPossibleLoot),
      m_LootGiveAmount(other.m_LootGiveAmount),
      m_LootSpawnOffset(other.m_LootSpawnOffset),
      m_DestroyedVersion(other.m_DestroyedVersion),
      m_DebrisFragments(other.m_DebrisFragments),
      m_ApplyDefaultDebrisForce(other.m_ApplyDefaultDebrisForce),
      m_CustomDebrisForceMult(other.m_CustomDebrisForceMult) {}

void DestructibleObject::OnStart() {
    m_CurrentHealth = m_InitialHealth;
}

void DestructibleObject::TakeDamage(const HealthEventData& damage) {
    if (m_Broken) return;
    const float resistance = m_DamageResistance.GetDamageResistance(damage);
    // The sign of Delta does not matter. With 50 health, a Delta of -40 and a resistance of 0.25,
    // 30 is lost and 20 remains; the same hit again is clamped to exactly 0, which the test below
    // relies on. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp does not allow.
    m_CurrentHealth = std::clamp(m_CurrentHealth - std::fabs(damage.Delta) * (1 - resistance), 0.0f,
                                 std::max(0.0f, m_InitialHealth));
    if (m_CurrentHealth == 0) DestroyProp(damage);
}

void DestructibleObject::SpawnLoot() {
    // A list draws at most half its entries: two to give one.
    std::vector<ObjectTemplate> drawn;
    if (!m_AllPossibleLoot.GetRandomItems(m_LootGiveAmount, drawn)) return;
    // The offset turns with the prop, so loot appears at the same place relative to it however it
    // was set down.
    const eng::Vector3 at = transform().Position() + transform().Rotation() * m_LootSpawnOffset;
    for (const ObjectTemplate& loot : drawn) {
        eng::GameObject* original = loot.Get();
        if (!original) {
            eng::Log::Warning("{}: a loot entry names nothing that loads; it drops nothing",
                              gameObject().Path());
            continue;
        }
        m_DroppedLoot.emplace_back(eng::Instantiate(*original, at, eng::Quaternion(1, 0, 0, 0)));
    }
}

void DestructibleObject::DestroyProp(const HealthEventData& damage) {
    // Set before anything is spawned or pushed, so damage arriving during the break is ignored.
    m_Broken = true;
    SpawnLoot();
    if (eng::GameObject* broken = m_DestroyedVersion.get()) {
        // Moved up to this object's own parent, so that it does not hang under the object
        // destroyed at the end.
        broken->SetParent(gameObject().Parent(), true);
        broken->SetActive(true);
    }
    // The impulse is shared out over the whole list, entries without a body included: 20 over 4
    // fragments is 5 each before the multiplier.
    const float n = static_cast<float>(std::max<size_t>(1, m_DebrisFragments.size()));
    const eng::Vector3 centre = transform().Position();
    for (const DebrisFragment& fragment : m_DebrisFragments) {
        eng::RigidBody* piece = fragment.Fragment();
        if (!piece) continue;
        if (m_ApplyDefaultDebrisForce) {
            fragment.ApplyDefaultForce();
        } else {
            // Not normalised, so a piece farther from the centre is pushed harder. A hit along (1,
            // 0, 0) on a piece 0.5 above the centre gives (1, -0.5, 0).
            const eng::Vector3 away =
                (damage.HitDirection + eng::Vector3(0, -1, 0)) + (piece->transform().Position() - centre);
            piece->AddForce(away * (m_CustomDebrisForceMult * damage.HitImpulse / n),
                            eng::ForceKind::Impulse);
        }
    }
    // Comes last because the steps above still read this object's transform, parent and fragment
    // list.
    eng::Destroy(&gameObject());
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::DestructibleObject, "Tavrin::DestructibleObject");
