/*
 * Moves the first-person view by pushing eight springs that act on the camera's transform: a
 * position and a rotation spring each for forces, head-bob, shakes and recoil. Landing, jumping
 * and being hit push the force pair at once, while explosions and death add a shake to a list. A
 * fixed update steps the springs, then lets the bob and the running shakes push theirs; a frame
 * update brings the springs to the camera. OnCreate has to build the springs before anything
 * pushes them, and OnDestroy takes back the subscriptions.
 */
#include "game/player/FirstPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/Player.h"
#include "game/player/ShakeManager.h"

#include "game/player/HealthEventData.h"

namespace Tavrin {

namespace {

constexpr float kPi = 3.1415927f;

// Draws points in a cube and keeps the first one inside the unit ball, so that directions towards
// the cube's corners are not favoured. Points very near the centre are refused because dividing by
// their length would be unreliable. After 32 misses it settles for straight up, so the loop always
// ends.
eng::Vector3 RandomUnitVector() {
    for (int i = 0; i < 32; ++i) {
        const eng::Vector3 v(eng::Random::Range(-1.0f, 1.0f), eng::Random::Range(-1.0f, 1.0f),
                             eng::Random::Range(-1.0f, 1.0f));
        const float len = glm::length(v);
        if (len > 1e-3f && len <= 1) return v / len;
    }
    return eng::Vector3(0, 1, 0);
}

}  // namespace

void FirstPersonCamera::SpringsModule::Describe(eng::TypeBuilder<SpringsModule>& d) {
    d.Field("SpringLerpSpeed", &SpringsModule::SpringLerpSpeed);
    d.Field("ForceSprings", &SpringsModule::ForceSprings);
    d.Field("HeadbobSprings", &SpringsModule::HeadbobSprings);
}

void FirstPersonCamera::HeadbobsModule::Describe(eng::TypeBuilder<HeadbobsModule>& d) {
    d.Field("WalkHeadbob", &HeadbobsModule::WalkHeadbob);
    d.Field("CrouchHeadbob", &HeadbobsModule::CrouchHeadbob);
    d.Field("RunHeadbob", &HeadbobsModule::RunHeadbob);
}

void FirstPersonCamera::ShakesModule::Describe(eng::TypeBuilder<ShakesModule>& d) {
    d.Field("ShakeSpringSettings", &ShakesModule::ShakeSpringSettings);
    d.Field("ExplosionShake", &ShakesModule::ExplosionShake);
    d.Field("DeathShake", &ShakesModule::DeathShake);
}

void FirstPersonCamera::FallImpactModule::Describe(eng::TypeBuilder<FallImpactModule>& d) {
    d.Field("FallImpactRange", &FallImpactModule::FallImpactRange);
    d.Field("PosForce", &FallImpactModule::PosForce);
    d.Field("RotForce", &FallImpactModule::RotForce);
}

void FirstPersonCamera::JumpForceModule::Describe(eng::TypeBuilder<JumpForceModule>& d) {
    d.Field("PosForce", &JumpForceModule::PosForce);
    d.Field("RotForce", &JumpForceModule::RotForce);
}

void FirstPersonCamera::GettingHitForceModule::Describe(eng::TypeBuilder<GettingHitForceModule>& d) {
    d.Field("PosForce", &GettingHitForceModule::PosForce);
    d.Field("RotForce", &GettingHitForceModule::RotForce);
}

void FirstPersonCamera::Describe(eng::TypeBuilder<FirstPersonCamera>& d) {
    d.Field("m_Camera", &FirstPersonCamera::m_Camera);
    d.Field("m_Player", &FirstPersonCamera::m_Player);
    d.Field("m_Springs", &FirstPersonCamera::m_Springs);
    d.Field("m_Headbobs", &FirstPersonCamera::m_Headbobs);
    d.Field("m_CamShakes", &FirstPersonCamera::m_CamShakes);
    d.Field("m_FallImpact", &FirstPersonCamera::m_FallImpact);
    d.Field("m_JumpForce", &FirstPersonCamera::m_JumpForce);
    d.Field("m_GettingHitForce", &FirstPersonCamera::m_GettingHitForce);
    d.Method("AddExplosionShake", &FirstPersonCamera::AddExplosionShake);
}

// Copies the settings and references only. Springs, running shakes, the bob in force and the
// subscription are left at their defaults, because they point into the original camera or are tied
// to it; the copy gets its own when its OnCreate runs.
FirstPersonCamera::FirstPersonCamera(const FirstPersonCamera& o)
    : eng::Component(o),
      m_Camera(o.m_Camera),
      m_Player(o.m_Player),
      m_Springs(o.m_Springs),
      m_Headbobs(o.m_Headbobs),
      m_CamShakes(o.m_CamShakes),
      m_FallImpact(o.m_FallImpact),
      m_JumpForce(o.m_JumpForce),
      m_GettingHitForce(o.m_GettingHitForce),
      m_AimHeadBob(o.m_AimHeadBob) {}

eng::Transform* FirstPersonCamera::CameraTransform() const {
    eng::Camera* cam = m_Camera.get();
    return cam ? &cam->transform() : nullptr;
}

void FirstPersonCamera::OnCreate() {
    eng::Transform* t = CameraTransform();
    using Type = Spring::Type;
    const eng::Vector3 rest(0);
    m_PositionSpring_Force = Spring(Type::OverrideLocalPosition, t, rest);
    m_PositionSpring_Force.Adjust(m_Springs.ForceSprings.Position);
    m_RotationSpring_Force = Spring(Type::OverrideLocalRotation, t, rest);
    m_RotationSpring_Force.Adjust(m_Springs.ForceSprings.Rotation);
    m_PositionSpring_Headbob = Spring(Type::AddToLocalPosition, t, rest);
    m_PositionSpring_Headbob.Adjust(m_Springs.HeadbobSprings.Position);
    m_RotationSpring_Headbob = Spring(Type::AddToLocalRotation, t, rest);
    m_RotationSpring_Headbob.Adjust(m_Springs.HeadbobSprings.Rotation);
    m_PositionShakeSpring = Spring(Type::AddToLocalPosition, t, rest);
    m_PositionShakeSpring.Adjust(m_CamShakes.ShakeSpringSettings);
    m_RotationShakeSpring = Spring(Type::AddToLocalRotation, t, rest);
    m_RotationShakeSpring.Adjust(m_CamShakes.ShakeSpringSettings);
    // Soft until the wielded weapon tunes them.
    m_PositionRecoilSpring = Spring(Type::AddToLocalPosition, t, rest);
    m_PositionRecoilSpring.Adjust(eng::Vector3(0.02f), eng::Vector3(0.3f));
    m_RotationRecoilSpring = Spring(Type::AddToLocalRotation, t, rest);
    m_RotationRecoilSpring.Adjust(eng::Vector3(0.02f), eng::Vector3(0.3f));
    for (Spring* s : {&m_PositionSpring_Force, &m_RotationSpring_Force, &m_PositionSpring_Headbob,
                      &m_RotationSpring_Headbob, &m_PositionShakeSpring, &m_RotationShakeSpring,
                      &m_PositionRecoilSpring, &m_RotationRecoilSpring})
        s->LerpSpeed = m_Springs.SpringLerpSpeed;
    // Shakes hold pointers to the two shake springs, so a fresh start drops those left from
    // before.
    m_Shakes.clear();
    // Comes last, so that no event can push a spring that has not been built yet.
    Subscribe();
}

void FirstPersonCamera::Subscribe() {
    // Shake events do not depend on the player, so this listener is added even when there is none.
    ShakeManager::ShakeEvent.AddListener({this, &FirstPersonCamera::OnShake});
    Tavrin::Player* p = m_Player.get();
    if (!p) return;
    // Remembers whom the listeners were added to, so that Unsubscribe finds the same player even
    // if m_Player has changed since.
    m_Subscribed = p;
    p->FallImpact.AddListener({this, &FirstPersonCamera::OnFallImpact});
    p->Jump.AddStartListener({this, &FirstPersonCamera::OnJumpStart});
    p->Aim.AddStartListener({this, &FirstPersonCamera::OnAimStart});
    p->MoveCycleEnded.AddListener({this, &FirstPersonCamera::OnMoveCycleEnded});
    p->MoveCycle.AddChangeListener({this, &FirstPersonCamera::OnMoveCycleChanged});
    p->ChangeHealth.AddListener({this, &FirstPersonCamera::OnHit});
    p->Death.AddListener({this, &FirstPersonCamera::OnDeath});
}

// The player may outlive this camera (and the broadcaster outlives every scene), so nothing may keep
// calling a destroyed camera.
void FirstPersonCamera::Unsubscribe() {
    ShakeManager::ShakeEvent.RemoveListener({this, &FirstPersonCamera::OnShake});
    Tavrin::Player* p = m_Subscribed.get();
    m_Subscribed.Reset(nullptr);
    if (!p) return;
    p->FallImpact.RemoveListener({this, &FirstPersonCamera::OnFallImpact});
    p->Jump.RemoveStartListener({this, &FirstPersonCamera::OnJumpStart});
    p->Aim.RemoveStartListener({this, &FirstPersonCamera::OnAimStart});
    p->MoveCycleEnded.RemoveListener({this, &FirstPersonCamera::OnMoveCycleEnded});
    p->MoveCycle.RemoveChangeListener({this, &FirstPersonCamera::OnMoveCycleChanged});
    p->ChangeHealth.RemoveListener({this, &FirstPersonCamera::OnHit});
    p->Death.RemoveListener({this, &FirstPersonCamera::OnDeath});
}

void FirstPersonCamera::OnDestroy() {
    Unsubscribe();
}

void FirstPersonCamera::OnFixedUpdate() {
    for (Spring* s : {&m_PositionSpring_Force, &m_RotationSpring_Force, &m_PositionSpring_Headbob,
                      &m_RotationSpring_Headbob, &m_PositionShakeSpring, &m_RotationShakeSpring,
                      &m_PositionRecoilSpring, &m_RotationRecoilSpring})
        s->StepPhysics();
    // The bob and the shakes push after the springs have stepped, so StepPhysics first meets these
    // pushes in the next fixed update.
    StepHeadbob(eng::Time::FixedDelta());
    StepShakes();
}

// The two force springs override the camera's local pose, the other six add to it, so the pose each
// frame is force + head-bob + shake + recoil.
void FirstPersonCamera::OnUpdate() {
    // The two overriding springs have to stay at the front of this list: run later, they would
    // wipe out what the adding springs had put on the camera.
    for (Spring* s : {&m_PositionSpring_Force, &m_RotationSpring_Force, &m_PositionSpring_Headbob,
                      &m_RotationSpring_Headbob, &m_PositionShakeSpring, &m_RotationShakeSpring,
                      &m_PositionRecoilSpring, &m_RotationRecoilSpring})
        s->StepFrame();
}

// Moves the whole bob of the moment into the fading slot and frees the other slot for a new one.
// With weights of 0.6 and 0.3, the fading bob becomes 0.6 of the current plus 0.3 of the old at
// weight 1, so the summed push does not jump. The weights must be reset after both sums. A second
// call straight after the first changes nothing.
void FirstPersonCamera::FadeOutCurrentBob() {
    m_FadeOutBob_Pos = m_FadeInBob_Pos * m_FadeInBobMult + m_FadeOutBob_Pos * m_FadeOutBobMult;
    m_FadeOutBob_Rot = m_FadeInBob_Rot * m_FadeInBobMult + m_FadeOutBob_Rot * m_FadeOutBobMult;
    m_FadeOutBobMult = 1;
    m_FadeInBobMult = 0;
}

// Picks the bob for the player's state, moves the fade weights, works out the phase and pushes the
// head-bob springs with the sum of the current and the fading bob.
void FirstPersonCamera::StepHeadbob(float dt) {
    Tavrin::Player* p = m_Player.get();
    if (!p) return;

    // The order below is the priority: run, aim, crouch, walk. Running counts only above a speed
    // of about 0.45, the root of 0.2; a slower runner falls through to the other states. Aiming
    // without a bob of its own leaves this null and does not fall back to the crouching or walking
    // bob.
    const CameraHeadBob* chosen = nullptr;
    if (p->Run.Active() && eng::Vec::SqrMagnitude(p->Velocity.Get()) > 0.2f)
        chosen = &m_Headbobs.RunHeadbob;
    else if (p->Aim.Active())
        chosen = AimHeadBob();
    else if (p->Crouch.Active())
        chosen = &m_Headbobs.CrouchHeadbob;
    else if (p->Walk.Active())
        chosen = &m_Headbobs.WalkHeadbob;
    else
        m_FadeInBobMult = std::max(0.0f, m_FadeInBobMult - dt);

    // Also runs when the new choice is null. Going from no bob to one is not handled here;
    // OnMoveCycleChanged takes care of it when the steps begin.
    if (m_CurrentHeadbob && chosen != m_CurrentHeadbob) FadeOutCurrentBob();
    m_CurrentHeadbob = chosen;

    // The weight needs a second of movement input or aiming to grow from 0 to 1, which is 50 steps
    // at a dt of 0.02. With a bob chosen but neither of these, it stays where it is.
    if (chosen && (p->MoveInput.Get() != eng::Vector2(0) || p->Aim.Active()))
        m_FadeInBobMult = std::min(1.0f, m_FadeInBobMult + dt);

    // This weight does the actual fading, within a second at most. The two lerps below hardly
    // matter beside it: at a dt of 0.02 they take away 0.04 percent per step.
    m_FadeOutBobMult = std::max(0.0f, m_FadeOutBobMult - dt);
    m_FadeOutBob_Pos = eng::Vec::Lerp(m_FadeOutBob_Pos, eng::Vector3(0), dt * 0.02f);
    m_FadeOutBob_Rot = eng::Vec::Lerp(m_FadeOutBob_Rot, eng::Vector3(0), dt * 0.02f);

    const CameraHeadBob* aim = AimHeadBob();
    if (p->Aim.Active() && aim) {
        m_CurrentBobParam += aim->HeadBobSpeed * dt;
    } else {
        // One move cycle from 0 to 1 covers half a turn of the phase, and the other foot adds the
        // second half, so a full sway takes two steps. A cycle of 0.5 gives 0.5 pi on one foot and
        // 1.5 pi on the other.
        m_CurrentBobParam = p->MoveCycle.Get() * kPi;
        if (m_LastFootDown == 1) m_CurrentBobParam += kPi;
    }

    // Has to follow the increase above; otherwise a little of the bob would come through during
    // the pause that a forced movement sets.
    if (eng::Time::Now() < m_FadeInStartTime) m_FadeInBobMult = 0;

    if (chosen) {
        const float phi = m_CurrentBobParam;
        const eng::Vector3 a = chosen->PosAmplitude, r = chosen->RotationAmplitude;
        // The doubled phase makes the vertical bob, and the rotation about x, swing once per step,
        // while the sideways sway swings once per two steps. The small factors turn the amplitudes
        // into per-step pushes: an amplitude of 0.5 gives at most 0.000005 here and 0.0005 for the
        // rotation.
        m_FadeInBob_Pos = eng::Vector3(-0.00001f * a.x * std::cos(phi), 0.00001f * a.y * std::cos(2 * phi),
                                       0.00001f * a.z * std::cos(phi));
        m_FadeInBob_Rot = eng::Vector3(0.001f * r.x * std::cos(2 * phi), 0.001f * r.y * std::cos(phi),
                                       0.001f * r.z * std::cos(phi));
    } else {
        // With no bob chosen the last push shrinks by a share of dt per step and does not stop
        // dead.
        m_FadeInBob_Pos = eng::Vec::Lerp(m_FadeInBob_Pos, eng::Vector3(0), dt);
        m_FadeInBob_Rot = eng::Vec::Lerp(m_FadeInBob_Rot, eng::Vector3(0), dt);
    }

    m_PositionSpring_Headbob.AddForce(m_FadeInBob_Pos * m_FadeInBobMult +
                                      m_FadeOutBob_Pos * m_FadeOutBobMult);
    m_RotationSpring_Headbob.AddForce(m_FadeInBob_Rot * m_FadeInBobMult +
                                      m_FadeOutBob_Rot * m_FadeOutBobMult);
}

void FirstPersonCamera::StepShakes() {
    // The index stays put after an erase, because the next shake has moved into the freed place;
    // advancing would skip it for this step.
    for (size_t i = 0; i < m_Shakes.size();) {
        if (m_Shakes[i].IsDone()) {
            m_Shakes.erase(m_Shakes.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            m_Shakes[i].Update();
            ++i;
        }
    }
}

void FirstPersonCamera::AddPositionForce(eng::Vector3 positionForce, int distribution) {
    // Any forced movement silences the bob for a second.
    m_FadeInBobMult = 0;
    // StepHeadbob holds the weight at 0 until this time. After that it grows again at its usual
    // pace, so the full bob is back two seconds after the push at the earliest.
    m_FadeInStartTime = eng::Time::Now() + 1;
    m_PositionSpring_Force.AddForce(positionForce, distribution);
}

void FirstPersonCamera::AddRotationForce(eng::Vector3 rotationForce, int distribution) {
    m_FadeInBobMult = 0;
    m_FadeInStartTime = eng::Time::Now() + 1;
    m_RotationSpring_Force.AddForce(rotationForce, distribution);
}

void FirstPersonCamera::DoShake(const CameraShakeSettings& shake, float scale) {
    // The shake keeps pointers to these two members, so it must not outlive this camera. Several
    // shakes can run at once and add up on the same springs.
    m_Shakes.emplace_back(shake, m_PositionShakeSpring, m_RotationShakeSpring, scale);
}

void FirstPersonCamera::AddExplosionShake(float scale) {
    DoShake(m_CamShakes.ExplosionShake, scale);
}

// Rotation comes first and position second; both have the same type, so the compiler does not
// notice swapped arguments.
void FirstPersonCamera::AdjustRecoilSettings(const Spring::Data& rotSpringData,
                                             const Spring::Data& posSpringData) {
    m_RotationRecoilSpring.Adjust(rotSpringData);
    m_PositionRecoilSpring.Adjust(posSpringData);
}

bool FirstPersonCamera::Raycast(float maxDistance, eng::LayerMask mask, eng::RayHit* hit,
                                eng::TriggerMode triggers) const {
    const eng::Transform* t = CameraTransform();
    // Without a camera the ray starts from this component's own transform.
    if (!t) t = &transform();
    return eng::Physics::Raycast(t->Position(), t->Forward(), hit, maxDistance, mask, triggers);
}

void FirstPersonCamera::SetAimHeadBob(const CameraHeadBob* bob) {
    // The bob in force must not point at a copy that is about to be replaced.
    const bool wasCurrent = m_CurrentHeadbob && m_CurrentHeadbob == AimHeadBob();
    if (bob)
        m_AimHeadBob = *bob;
    else
        m_AimHeadBob.reset();
    // After the change the bob in force is looked up again, so StepHeadbob sees no switch when one
    // aiming bob replaces another. The caller's object is copied and need not stay alive.
    if (wasCurrent) m_CurrentHeadbob = AimHeadBob();
}

void FirstPersonCamera::OnFallImpact(float landingSpeed) {
    const float s = std::fabs(landingSpeed);
    // Soft landings leave the view alone. The strength below is measured from zero and not from
    // this minimum: with a range of 2 to 10, a landing at 5 gives 0.5 and anything from 10 up
    // gives 1.
    if (!(s > m_FallImpact.FallImpactRange.x)) return;
    // A full-effect speed of zero or less means every landing past the minimum is a full one.
    const float full = m_FallImpact.FallImpactRange.y;
    const float k = full > 0 ? eng::Mathf::Clamp01(s / full) : 1.0f;
    const eng::Transform* cam = CameraTransform();
    // The position force is meant in world directions, while the spring works in the camera's
    // local space. The rotation force is used as it is.
    const eng::Vector3 local =
        cam ? cam->InverseTransformDirection(m_FallImpact.PosForce.Force) : m_FallImpact.PosForce.Force;
    AddPositionForce(local * k, m_FallImpact.PosForce.Distribution);
    AddRotationForce(m_FallImpact.RotForce.Force * k, m_FallImpact.RotForce.Distribution);
}

void FirstPersonCamera::OnJumpStart() {
    AddPositionForce(m_JumpForce.PosForce);
    AddRotationForce(m_JumpForce.RotForce);
}

void FirstPersonCamera::OnAimStart() {
    // StepHeadbob only adds to this value while aiming, so without the reset the aiming bob would
    // start at whatever phase the last step had left.
    m_CurrentBobParam = 0;
}

void FirstPersonCamera::OnMoveCycleEnded() {
    m_LastFootDown = m_LastFootDown == 0 ? 1 : 0;
}

void FirstPersonCamera::OnMoveCycleChanged(float cycle) {
    // Back at 0, the foot is reset too, so the next walk starts its phase without the extra half
    // turn.
    if (cycle == 0) {
        m_LastFootDown = 0;
        return;
    }
    Tavrin::Player* p = m_Player.get();
    // The player starts moving: the bob of standing still fades out.
    if (p && p->MoveCycle.GetPreviousValue() == 0) FadeOutCurrentBob();
}

void FirstPersonCamera::OnHit(const HealthEventData& data) {
    // Healing and losses of 8 health or less do not shake the view.
    if (!(data.Delta < -8)) return;
    const eng::Vector3 dir = data.HitDirection;
    // A hit without a direction gets a random one; normalising a zero vector would give
    // non-numbers.
    const eng::Vector3 d = dir == eng::Vector3(0) ? RandomUnitVector() : glm::normalize(dir);
    // A loss of 40 health gives a push of half strength and one of 80 a full one, with no upper
    // limit. Only the position push grows with the damage; the random turn below is equally strong
    // for light and heavy hits.
    const eng::Vector3 world = d * std::fabs(data.Delta / 80.0f);
    const eng::Transform* cam = CameraTransform();
    const eng::Vector3 local = cam ? cam->InverseTransformDirection(world) : world;
    AddPositionForce(local * m_GettingHitForce.PosForce, 1);
    AddRotationForce(RandomUnitVector() * m_GettingHitForce.RotForce, 1);
}

void FirstPersonCamera::OnDeath() {
    DoShake(m_CamShakes.DeathShake, 1);
}

void FirstPersonCamera::OnShake(const ShakeEventData& shake) {
    if (shake.ShakeType != ShakeType::Explosion) return;
    const eng::Vector3 offset = transform().Position() - shake.Position;
    const float d2 = glm::dot(offset, offset);
    const float r2 = shake.Radius * shake.Radius;
    // The strength falls with the squared distance, which needs no square root: 5 away from a
    // blast of radius 10 leaves 1 - 25/100, or 0.75 of its Scale. The test also rules out a radius
    // of 0 before the division.
    if (r2 - d2 > 0) AddExplosionShake((1 - eng::Mathf::Clamp01(d2 / r2)) * shake.Scale);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::FirstPersonCamera, "Tavrin::FirstPersonCamera");
