/*
 * Turns the player's step and landing messages into effects on the surface underfoot. OnCreate
 * attaches two listeners to the player and OnDestroy detaches them, with m_Listening recording
 * whether they are attached. Each message passes a threshold first, then a short downward ray
 * finds the ground, and the hit goes to SurfaceManager with an effect kind and a volume. No ground
 * within reach means no effect.
 */
#include "game/player/PlayerFootsteps.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/Player.h"

#include "game/world/SurfaceManager.h"

namespace Tavrin {

namespace {
// The ray starts this far above the feet, because one starting on the surface itself could miss
// it. The lift uses up part of the reach: with m_RaycastDistance at 0.2, ground is found down to
// 0.1 below the player's position.
constexpr float kProbeLift = 0.1f;
// Slower than this (squared, m²/s²) counts as standing still.
constexpr float kStillSpeedSqr = 0.1f;
}  // namespace

void PlayerFootsteps::Describe(eng::TypeBuilder<PlayerFootsteps>& d) {
    d.Field("m_GroundMask", &PlayerFootsteps::m_GroundMask);
    d.Field("m_RaycastDistance", &PlayerFootsteps::m_RaycastDistance);
    d.Field("m_FallImpactThreeshold", &PlayerFootsteps::m_FallImpactThreeshold);
    d.Field("m_WalkVolume", &PlayerFootsteps::m_WalkVolume);
    d.Field("m_CrouchVolume", &PlayerFootsteps::m_CrouchVolume);
    d.Field("m_RunVolume", &PlayerFootsteps::m_RunVolume);
}

void PlayerFootsteps::OnCreate() {
    Tavrin::Player* player = Player();
    // A repeated call must not attach a second pair, or every step would sound twice.
    if (!player || m_Listening) return;
    player->MoveCycleEnded.AddListener(Message<>::Callback(this, &PlayerFootsteps::OnStep));
    player->FallImpact.AddListener(Message<float>::Callback(this, &PlayerFootsteps::OnFallImpact));
    m_Listening = true;
}

void PlayerFootsteps::OnDestroy() {
    if (!m_Listening) return;
    m_Listening = false;
    if (Tavrin::Player* player = Player()) {
        player->MoveCycleEnded.RemoveListener(Message<>::Callback(this, &PlayerFootsteps::OnStep));
        player->FallImpact.RemoveListener(Message<float>::Callback(this, &PlayerFootsteps::OnFallImpact));
    }
}

bool PlayerFootsteps::ProbeGround(eng::RayHit& hit) {
    Tavrin::Player* player = Player();
    if (!player) return false;
    const eng::Vector3 origin = player->transform().Position() + eng::Vector3(0, kProbeLift, 0);
    return eng::Physics::Raycast(origin, eng::Vector3(0, -1, 0), &hit, m_RaycastDistance, m_GroundMask,
                                 eng::TriggerMode::Ignore);
}

void PlayerFootsteps::OnStep() {
    Tavrin::Player* player = Player();
    if (!player) return;
    const eng::Vector3 v = player->Velocity.Get();
    // The limit is on the squared speed, about 0.32 m/s: 0.3 gives 0.09 and stays silent, 0.4
    // gives 0.16 and sounds.
    if (glm::dot(v, v) <= kStillSpeedSqr) return;
    float volume = m_WalkVolume;
    if (player->Crouch.Active())
        volume = m_CrouchVolume;
    else if (player->Run.Active())
        volume = m_RunVolume;
    const Effect effect = player->Run.Active() ? Effect::HardFootstep : Effect::SoftFootstep;
    eng::RayHit hit;
    if (ProbeGround(hit)) SpawnEffect(hit, effect, volume);
}

void PlayerFootsteps::OnFallImpact(float landingSpeed) {
    eng::RayHit hit;
    // The threshold is tested first, so light landings cost no ray. A speed exactly at the
    // threshold counts.
    if (std::fabs(landingSpeed) >= m_FallImpactThreeshold && ProbeGround(hit))
        SpawnEffect(hit, Effect::FallImpact, 1);
}

// The footstep kinds are the surface effects of the same names.
static_assert(static_cast<int>(PlayerFootsteps::Effect::SoftFootstep) ==
              static_cast<int>(SurfaceEffects::SoftFootstep));
static_assert(static_cast<int>(PlayerFootsteps::Effect::HardFootstep) ==
              static_cast<int>(SurfaceEffects::HardFootstep));
static_assert(static_cast<int>(PlayerFootsteps::Effect::FallImpact) ==
              static_cast<int>(SurfaceEffects::FallImpact));

void PlayerFootsteps::SpawnEffect(const eng::RayHit& hit, Effect effect, float volume) {
    // The cast goes by number and relies on the assertions above.
    SurfaceManager::SpawnEffect(hit, static_cast<SurfaceEffects>(effect), volume);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::PlayerFootsteps, "Tavrin::PlayerFootsteps");
