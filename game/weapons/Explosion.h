#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
template <class T>
class TypeBuilder;
class Collider;
class RigidBody;
}  // namespace eng

class GhostController;

namespace Tavrin {

class LivingEntity;

// A blast: damage to living things that falls off with the square of the distance, a push to every
// body in reach, a shake for the cameras around, and the ghost's death when it stood close enough.
class Explosion : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<Explosion>& d);

    // A ghost closer than this (squared metres) dies in the blast.
    static constexpr float kGhostKillDistanceSqr = 15;

    Explosion() = default;
    Explosion(const Explosion& other);

    void Explode(LivingEntity* detonator);
    // The health change of a living thing `distanceSqr` away (squared metres).
    float DamageAtDistanceSqr(float distanceSqr) const;

    void OnStart() override;
    void OnUpdate() override;

    bool m_DetonateOnStart = false;
    float m_Force = 105;
    float m_Damage = 100;
    float m_Radius = 15;
    float m_Scale = 1;
    // Filled from the scene when the blast goes off; destroyed ghosts are passed over.
    std::vector<eng::Ref<::GhostController>> ghostController;
    bool Exploded() const { return m_Exploded; }

private:
    std::vector<eng::Collider*> m_Colliders;
    std::vector<eng::RigidBody*> m_Bodies;
    bool m_PendingStartExplosion = false;
    bool m_Exploded = false;
};

}  // namespace Tavrin
