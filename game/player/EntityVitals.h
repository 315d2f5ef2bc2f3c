#pragma once
#include "engine/core/Ref.h"
#include "game/core/SoundPlayer.h"
#include "game/player/GenericVitals.h"

namespace eng {
class Animator;
}

namespace Tavrin {

// Vitals of a creature: adds harm from hard landings and the hurt reaction (animation and voice).
class EntityVitals : public GenericVitals {
public:
    static void Describe(eng::TypeBuilder<EntityVitals>& d);

    float m_MinFallSpeed = 4;
    float m_MaxFallSpeed = 15;
    SoundPlayer m_HurtAudio;
    float m_TimeBetweenScreams = 1;
    SoundPlayer m_FallDamageAudio;
    eng::Ref<eng::Animator> m_Animator;
    float m_GetHitMax = 30;
    float m_NextTimeCanScream = 0;

    void OnCreate() override;
    void OnDestroy() override;

protected:
    void OnFallImpact(float landingSpeed);
    void OnHealthChanged(float health);

private:
    eng::Animator* BodyAnimator();
    bool m_Listening = false;
};

}  // namespace Tavrin
