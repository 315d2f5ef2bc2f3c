#pragma once
#include "engine/physics/Physics.h"
#include "game/core/PlayerComponent.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

// Steps and hard landings sound (and show) the surface under the player's feet.
class PlayerFootsteps : public PlayerComponent {
public:
    static void Describe(eng::TypeBuilder<PlayerFootsteps>& d);

    // The kinds of surface effect these sounds use.
    enum class Effect : int { SoftFootstep = 0, HardFootstep = 1, FallImpact = 2 };

    eng::LayerMask m_GroundMask = eng::kAllLayers;
    float m_RaycastDistance = 0.2f;
    float m_FallImpactThreeshold = 3;
    float m_WalkVolume = 1;
    float m_CrouchVolume = 1;
    float m_RunVolume = 1;

    void OnCreate() override;
    void OnDestroy() override;

protected:
    // Hands the effect to the surface manager; nothing while the level has none.
    virtual void SpawnEffect(const eng::RayHit& hit, Effect effect, float volume);

private:
    void OnStep();
    void OnFallImpact(float landingSpeed);
    // The ground under the player's feet, within m_RaycastDistance.
    bool ProbeGround(eng::RayHit& hit);
    bool m_Listening = false;
};

}  // namespace Tavrin
