#pragma once
#include "engine/core/Ref.h"
#include "game/core/SoundPlayer.h"
#include "game/player/EntityVitals.h"

namespace Tavrin {

class Player;
struct ShakeEventData;

// Vitals of the first-person player: adds stamina with its costs and regeneration, the sounds of
// jumping, crouching and exhaustion, and the ringing ears after an explosion nearby.
class PlayerVitals : public EntityVitals {
public:
    static void Describe(eng::TypeBuilder<PlayerVitals>& d);

    float m_StaminaDepletionRate = 30;
    StatRegenData m_StaminaRegeneration;
    SoundPlayer m_BreathingHeavyAudio;
    float m_BreathingHeavyDuration = 11;
    float m_JumpStaminaTake = 15;
    SoundPlayer m_JumpAudio;
    SoundPlayer m_CrouchAudio;
    SoundPlayer m_StandUpAudio;
    SoundPlayer m_EarRingingAudio;
    float m_EarRingingAudioVolumeDecrease = 0.5f;
    float m_EarRingVolumeGainSpeed = 0.15f;
    float m_LastHeavyBreathTime = 0;

    // Passes the record on unchanged.
    bool Try_ChangeHealth(const HealthEventData& healthEventData) override;
    // Stamina moves by `delta`, kept within 0..100.
    void ModifyStamina(float delta);
    // The stamina side of the run rule: every request postpones stamina regeneration, and running
    // needs some stamina left.
    bool TryStart_Run();

    Tavrin::Player* Player();

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnJumpStart();
    void OnCrouchStart();
    void OnCrouchStop();
    void OnShake(const ShakeEventData& shake);
    void UpdateStamina();

    eng::Ref<Tavrin::Player> m_Player;
    bool m_Subscribed = false;
};

}  // namespace Tavrin
