/*
 * Keeps the player's stamina in step with running, jumping and item use, and plays the sounds for
 * these, for crouching and for nearby explosions. Events arrive through listeners that OnStart
 * adds and OnDestroy takes off, while gradual changes happen in OnUpdate. Stamina changes here go
 * through ModifyStamina, and m_StaminaRegeneration is the shared gate: exertion pauses it, and the
 * update refills only while it allows. The listener volume is shared too, lowered by an explosion
 * and raised again frame by frame.
 */
#include "game/player/PlayerVitals.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "game/core/OwnerLookup.h"
#include "game/core/Player.h"
#include "game/player/HealthEventData.h"
#include "game/player/HeldItem.h"

#include "game/player/ShakeManager.h"

namespace Tavrin {

namespace {
constexpr float kFullStamina = 100;
// How long after a use its stamina cost keeps regeneration waiting.
constexpr float kUseRecentlyWindow = 0.1f;
}  // namespace

void PlayerVitals::Describe(eng::TypeBuilder<PlayerVitals>& d) {
    d.Inherit<EntityVitals>();
    d.Field("m_StaminaDepletionRate", &PlayerVitals::m_StaminaDepletionRate);
    d.Field("m_StaminaRegeneration", &PlayerVitals::m_StaminaRegeneration);
    d.Field("m_BreathingHeavyAudio", &PlayerVitals::m_BreathingHeavyAudio);
    d.Field("m_BreathingHeavyDuration", &PlayerVitals::m_BreathingHeavyDuration);
    d.Field("m_JumpStaminaTake", &PlayerVitals::m_JumpStaminaTake);
    d.Field("m_JumpAudio", &PlayerVitals::m_JumpAudio);
    d.Field("m_CrouchAudio", &PlayerVitals::m_CrouchAudio);
    d.Field("m_StandUpAudio", &PlayerVitals::m_StandUpAudio);
    d.Field("m_EarRingingAudio", &PlayerVitals::m_EarRingingAudio);
    d.Field("m_EarRingingAudioVolumeDecrease", &PlayerVitals::m_EarRingingAudioVolumeDecrease);
    d.Field("m_EarRingVolumeGainSpeed", &PlayerVitals::m_EarRingVolumeGainSpeed);
    d.Field("m_LastHeavyBreathTime", &PlayerVitals::m_LastHeavyBreathTime);
}

Player* PlayerVitals::Player() {
    return FindOwner(*this, m_Player);
}

bool PlayerVitals::Try_ChangeHealth(const HealthEventData& healthEventData) {
    return EntityVitals::Try_ChangeHealth(healthEventData);
}

void PlayerVitals::ModifyStamina(float delta) {
    // Stamina lives on the player, so without one the change is dropped. With 10 left, a cost of
    // 15 ends at 0, not -5.
    if (Tavrin::Player* player = Player())
        player->Stamina.Set(eng::Mathf::Clamp(player->Stamina.Get() + delta, 0.0f, kFullStamina));
}

bool PlayerVitals::TryStart_Run() {
    Tavrin::Player* player = Player();
    if (!player) return false;
    // Paused before the test, so a request refused for lack of stamina holds regeneration back as
    // well.
    m_StaminaRegeneration.Pause();
    return player->Stamina.Get() > 0;
}

// Replaces the generic start: the player's health is not reset here.
void PlayerVitals::OnStart() {
    Tavrin::Player* player = Player();
    // The flag keeps a repeated start from adding the listeners twice. Without a player nothing is
    // subscribed, the shake broadcast included.
    if (!player || m_Subscribed) return;
    player->Run.AddStartTryer(TryerDelegate(this, &PlayerVitals::TryStart_Run));
    player->Jump.AddStartListener(Activity::Listener(this, &PlayerVitals::OnJumpStart));
    player->Crouch.AddStartListener(Activity::Listener(this, &PlayerVitals::OnCrouchStart));
    player->Crouch.AddStopListener(Activity::Listener(this, &PlayerVitals::OnCrouchStop));
    ShakeManager::ShakeEvent.AddListener(Message<ShakeEventData>::Callback(this, &PlayerVitals::OnShake));
    m_Subscribed = true;
}

void PlayerVitals::OnDestroy() {
    EntityVitals::OnDestroy();
    if (!m_Subscribed) return;
    m_Subscribed = false;
    // The broadcaster outlives every scene.
    ShakeManager::ShakeEvent.RemoveListener(Message<ShakeEventData>::Callback(this, &PlayerVitals::OnShake));
    // The player may be gone by now, which is why the shake listener, which does not depend on it,
    // is removed before this check.
    Tavrin::Player* player = Player();
    if (!player) return;
    // Cleared only while the run activity still holds this component's answerer; one that another
    // component has put in its place must stay.
    if (player->Run.StartTryer() == TryerDelegate(this, &PlayerVitals::TryStart_Run))
        player->Run.AddStartTryer({});
    player->Jump.RemoveStartListener(Activity::Listener(this, &PlayerVitals::OnJumpStart));
    player->Crouch.RemoveStartListener(Activity::Listener(this, &PlayerVitals::OnCrouchStart));
    player->Crouch.RemoveStopListener(Activity::Listener(this, &PlayerVitals::OnCrouchStop));
}

void PlayerVitals::OnUpdate() {
    UpdateHealthRegeneration();
    UpdateStamina();
    // Recovery is linear: at the default gain of 0.15 a second, a volume of 0.5 needs about 3.3
    // seconds to get back to 1.
    const float gain = m_EarRingVolumeGainSpeed * eng::Time::Delta();
    eng::AudioListener::SetVolume(eng::Mathf::MoveTowards(eng::AudioListener::Volume(), 1, gain));
}

void PlayerVitals::UpdateStamina() {
    Tavrin::Player* player = Player();
    if (!player) return;
    const float now = eng::Time::Now();
    if (player->Run.Active()) {
        // Renewing the pause on each running frame keeps regeneration postponed for as long as the
        // run lasts. At the default rate of 30 a second, a full 100 is used up in about 3.3
        // seconds.
        m_StaminaRegeneration.Pause();
        ModifyStamina(-m_StaminaDepletionRate * eng::Time::Delta());
    } else if (m_StaminaRegeneration.CanRegenerate() && player->Stamina.Get() < kFullStamina) {
        ModifyStamina(m_StaminaRegeneration.RegenDelta());
    }

    const bool notRegenerating = !m_StaminaRegeneration.Enabled() || m_StaminaRegeneration.IsPaused();
    // The clamp in ModifyStamina makes a drain end on exactly 0, so the equality test works. The
    // duration is the least time between two breathing sounds; as the last time starts at 0, it
    // also holds back the first one early in the game.
    if (notRegenerating && player->Stamina.Get() == 0 &&
        now - m_LastHeavyBreathTime > m_BreathingHeavyDuration) {
        m_LastHeavyBreathTime = now;
        m_BreathingHeavyAudio.Play2D(ItemSelection::Method::RandomExcludeLast, 1);
    }

    // This only holds regeneration back and takes no stamina itself. It comes after the refill
    // above, so the pause shows from the next update on.
    if (now - player->UseOnce.LastExecutionTime() < kUseRecentlyWindow && HeldItem::Any(*player) &&
        HeldItem::StaminaTakePerUse(*player) > 0)
        m_StaminaRegeneration.Pause();
}

void PlayerVitals::OnJumpStart() {
    // Too little stamina does not stop the jump here, since only running gets an answerer from
    // this class; the cost just bottoms out at 0.
    ModifyStamina(-m_JumpStaminaTake);
    m_JumpAudio.Play(ItemSelection::Method::RandomExcludeLast, SoundSource(), 1);
    m_StaminaRegeneration.Pause();
}

void PlayerVitals::OnCrouchStart() {
    m_CrouchAudio.Play(ItemSelection::Method::RandomExcludeLast, SoundSource(), 1);
}

void PlayerVitals::OnCrouchStop() {
    m_StandUpAudio.Play(ItemSelection::Method::RandomExcludeLast, SoundSource(), 1);
}

void PlayerVitals::OnShake(const ShakeEventData& shake) {
    if (shake.ShakeType != ShakeType::Explosion) return;
    const eng::Vector3 offset = transform().Position() - shake.Position;
    const float d2 = glm::dot(offset, offset);
    const float r2 = shake.Radius * shake.Radius;
    // A shake without a radius reaches nobody (rather than dividing by zero).
    const float k = r2 > 0 ? eng::Mathf::Clamp01(d2 / r2) : 1.0f;
    // The ratio is of squared distances, so the effect stays strong near the centre. At half the
    // radius k is 0.25: with the default decrease of 0.5 the volume becomes 1 - 0.5 * 0.75 =
    // 0.625, and the ringing plays at 0.75.
    eng::AudioListener::SetVolume(1 - m_EarRingingAudioVolumeDecrease * (1 - k));
    m_EarRingingAudio.Play(ItemSelection::Method::RandomExcludeLast, SoundSource(), 1 - k);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::PlayerVitals, "Tavrin::PlayerVitals");
