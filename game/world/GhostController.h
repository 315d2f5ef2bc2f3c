#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class GameObject;
class NavAgent;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {
class Player;
}

// The level's ghost: walks the nav mesh, idles while the player is far, runs at the player within
// the chase distance and attacks within the attack distance. The attack clip's blow calls
// KillPlayer, which kills the player and sends the ghost back to where it started. Hits on its hit
// boxes (HitBoxEnemy) and a grenade close by kill it.
class GhostController : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<GhostController>& d);

    GhostController() = default;
    // The marker, the player and the animator are looked up again by the copy.
    GhostController(const GhostController& other);

    eng::Ref<eng::NavAgent> agent;
    eng::Ref<eng::GameObject> target;
    float health = 100;
    bool deathState = false;
    eng::Ref<eng::GameObject> initialPosition;
    float dist = 0;
    float distanceToChase = 0;
    float distanceToAttack = 0;
    // Squared distance from the last grenade blast, written by the explosion.
    float distanceFromGrenade = 0;

    Tavrin::Player* Player() const { return m_Player.get(); }
    eng::Animator* Animator() const { return m_Animator.get(); }

    void Death();
    void GrenadeDeath();
    void KillPlayer();
    void ChangeDestination();

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Fire(const char* trigger);
    void Reset(const char* trigger);
    bool InState(const char* state) const;
    void Stop();

    eng::Ref<Tavrin::Player> m_Player;
    eng::Ref<eng::Animator> m_Animator;
    bool m_WarnedNoTarget = false;
};
