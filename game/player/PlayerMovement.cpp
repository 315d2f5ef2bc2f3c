/*
 * Drives the player's character controller from the move input and answers the run, jump and
 * crouch requests. Each frame OnUpdate moves the controller with the velocity left by the previous
 * frame, reports a landing, then works out the next velocity by the airborne or the grounded rule
 * and publishes the result on the player. That velocity, m_DesiredVelocityLocal, is relative to
 * the heading (x sideways, y up, z forward), and TryJump writes its upward part directly. OnStart
 * registers the answerers and listeners, and OnDestroy withdraws them through m_Subscribed, the
 * player they were registered with.
 */
#include "game/player/PlayerMovement.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/AllApprove.h"
#include "game/core/Player.h"
#include "game/player/FirstPersonCamera.h"

#include "game/flow/GameManager.h"

namespace Tavrin {

namespace {

const eng::Vector3 kUp(0, 1, 0);
// Compared with a squared speed, so walking begins at a target of about 0.22 m/s.
constexpr float kWalkThreshold = 0.05f;

bool IsZero(eng::Vector2 v) {
    return v.x == 0 && v.y == 0;
}
bool IsZero(eng::Vector3 v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

void ShowGameWin() {
    // Without a game manager the win trigger only writes its log line.
    if (GameManager* manager = GameManager::Instance()) manager->ShowGameWin();
}

}  // namespace

void PlayerMovement::Describe(eng::TypeBuilder<PlayerMovement>& d) {
    d.Field("m_Controller", &PlayerMovement::m_Controller);
    d.Field("m_ObstacleCheckMask", &PlayerMovement::m_ObstacleCheckMask);
    d.Field("m_Acceleration", &PlayerMovement::m_Acceleration);
    d.Field("m_Damping", &PlayerMovement::m_Damping);
    d.Field("m_AirborneControl", &PlayerMovement::m_AirborneControl);
    d.Field("m_StepLength", &PlayerMovement::m_StepLength);
    d.Field("m_ForwardSpeed", &PlayerMovement::m_ForwardSpeed);
    d.Field("m_BackSpeed", &PlayerMovement::m_BackSpeed);
    d.Field("m_SideSpeed", &PlayerMovement::m_SideSpeed);
    d.Field("m_SlopeSpeedMult", &PlayerMovement::m_SlopeSpeedMult);
    d.Field("m_AntiBumpFactor", &PlayerMovement::m_AntiBumpFactor);
    d.Field("m_EnableRunning", &PlayerMovement::m_EnableRunning);
    d.Field("m_RunSpeed", &PlayerMovement::m_RunSpeed);
    d.Field("m_RunStepLength", &PlayerMovement::m_RunStepLength);
    d.Field("m_EnableJumping", &PlayerMovement::m_EnableJumping);
    d.Field("m_JumpHeight", &PlayerMovement::m_JumpHeight);
    d.Field("m_JumpTimer", &PlayerMovement::m_JumpTimer);
    d.Field("m_EnableCrouching", &PlayerMovement::m_EnableCrouching);
    d.Field("m_CrouchSpeedMult", &PlayerMovement::m_CrouchSpeedMult);
    d.Field("m_CrouchStepLength", &PlayerMovement::m_CrouchStepLength);
    d.Field("m_CrouchHeight", &PlayerMovement::m_CrouchHeight);
    d.Field("m_CrouchDuration", &PlayerMovement::m_CrouchDuration);
    d.Field("m_EnableSliding", &PlayerMovement::m_EnableSliding);
    d.Field("m_SlideTreeshold", &PlayerMovement::m_SlideTreeshold);
    d.Field("m_SlideSpeed", &PlayerMovement::m_SlideSpeed);
    d.Field("m_Gravity", &PlayerMovement::m_Gravity);
    d.Field("m_UncrouchedHeight", &PlayerMovement::m_UncrouchedHeight);
    // Read-only state for the console (writes are ignored).
    d.Property<eng::Vector3>(
        "DesiredVelocityLocal", [](const PlayerMovement& m) { return m.m_DesiredVelocityLocal; },
        [](PlayerMovement&, eng::Vector3) {});
    d.Property<eng::Vector3>(
        "SurfaceNormal", [](const PlayerMovement& m) { return m.m_SurfaceNormal; },
        [](PlayerMovement&, eng::Vector3) {});
}

bool PlayerMovement::IsGrounded() const {
    const eng::CharacterController* cc = m_Controller.get();
    return cc && cc->IsGrounded();
}

eng::Vector3 PlayerMovement::Velocity() const {
    const eng::CharacterController* cc = m_Controller.get();
    return cc ? cc->Velocity() : eng::Vector3(0);
}

float PlayerMovement::SlopeLimit() const {
    const eng::CharacterController* cc = m_Controller.get();
    return cc ? cc->slopeLimit : 0.0f;
}

void PlayerMovement::OnCreate() {
    // A copy of a live player starts afresh.
    m_Subscribed.Reset(nullptr);
    // While this is empty, KeepRunRule cannot mistake an old combination for its own and registers
    // a new one.
    m_RunTryer = {};
    m_OtherRunTryer = {};
    m_DesiredVelocityLocal = m_SlideVelocity = eng::Vector3(0);
    // Counts as flat ground until the controller reports its first contact.
    m_SurfaceNormal = kUp;
    m_CollisionFlags = eng::CollisionFlags::None;
    m_PreviouslyGrounded = false;
    m_LastLandTime = m_NextTimeCanCrouch = m_DistMovedSinceLastCycleEnded = m_CurrentStepLength = 0;

    // An unassigned controller is taken from the player's own object.
    if (!m_Controller) m_Controller = gameObject().GetComponent<eng::CharacterController>();
    // TryUncrouch restores this height, so it has to be read before any crouch shrinks the
    // capsule.
    if (eng::CharacterController* cc = m_Controller.get()) m_DefaultHeight = cc->height;

    // Stand on whatever is just below the spawn position.
    eng::RayHit hit;
    // Starting 1 above the position and reaching 3, the ray finds ground down to 2 below it. With
    // the spawn at y = 5 and a floor at 4.2, the player is set to 4.28.
    const eng::Vector3 from = transform().Position() + kUp;
    if (eng::Physics::Raycast(from, -kUp, &hit, 3, eng::kAllLayers, eng::TriggerMode::Ignore))
        transform().SetPosition(hit.point + kUp * 0.08f);
}

void PlayerMovement::OnStart() {
    Tavrin::Player* p = Player();
    if (!p) return;
    // Set before anything is registered, since TryRun, TryJump and TryCrouch refuse while it is
    // empty.
    m_Subscribed = p;
    KeepRunRule(*p);
    p->Jump.AddStartTryer({this, &PlayerMovement::TryJump});
    p->Crouch.AddStartTryer({this, &PlayerMovement::TryCrouch});
    p->Crouch.AddStopTryer({this, &PlayerMovement::TryUncrouch});
    p->IsGrounded.AddChangeListener({this, &PlayerMovement::OnGroundingChanged});
    p->Death.AddListener({this, &PlayerMovement::OnDeath});
}

void PlayerMovement::OnDestroy() {
    Tavrin::Player* p = m_Subscribed.get();
    if (!p) return;
    p->IsGrounded.RemoveChangeListener({this, &PlayerMovement::OnGroundingChanged});
    p->Death.RemoveListener({this, &PlayerMovement::OnDeath});
    // Answerers that are still ours must not call a destroyed component.
    if (m_RunTryer && p->Run.StartTryer() == m_RunTryer) p->Run.AddStartTryer(m_OtherRunTryer);
    // Comparing first leaves alone an answerer that another component has put in place since.
    if (p->Jump.StartTryer() == TryerDelegate(this, &PlayerMovement::TryJump)) p->Jump.AddStartTryer({});
    if (p->Crouch.StartTryer() == TryerDelegate(this, &PlayerMovement::TryCrouch))
        p->Crouch.AddStartTryer({});
    if (p->Crouch.StopTryer() == TryerDelegate(this, &PlayerMovement::TryUncrouch))
        p->Crouch.AddStopTryer({});
}

// Both run rules hold: the other answerer of `Run` (the vitals' stamina rule, whichever of us
// registered first) is asked first, so it sees every request, then ours. An answerer registered after
// us is taken into the combination on the next frame.
void PlayerMovement::KeepRunRule(Tavrin::Player& p) {
    // Runs every frame, so it does nothing while our combination is still the registered one.
    const TryerDelegate current = p.Run.StartTryer();
    if (m_RunTryer && current == m_RunTryer) return;
    const TryerDelegate mine(this, &PlayerMovement::TryRun);
    // If our bare rule is the one registered, there is no other answerer; taking it as such would
    // ask TryRun twice.
    m_OtherRunTryer = current == mine ? TryerDelegate() : current;
    m_RunTryer = m_OtherRunTryer ? AllApprove({m_OtherRunTryer, mine}) : mine;
    p.Run.AddStartTryer(m_RunTryer);
}

eng::Quaternion PlayerMovement::Heading() const {
    const eng::Transform* view = &transform();
    if (const Tavrin::Player* p = m_Subscribed.get())
        if (const FirstPersonCamera* cam = p->Camera()) view = &cam->transform();
    // Only the horizontal direction counts, so looking up or down neither slows the player nor
    // steers the motion into the floor.
    eng::Vector3 forward = view->Forward();
    forward.y = 0;
    if (glm::dot(forward, forward) < 1e-8f) {
        // Looking straight up or down: the top of the view points where the feet face.
        forward = view->Up() * (view->Forward().y > 0 ? -1.0f : 1.0f);
        forward.y = 0;
        if (glm::dot(forward, forward) < 1e-8f) return eng::Quat::Identity();
    }
    return eng::Quat::LookRotation(glm::normalize(forward), kUp);
}

void PlayerMovement::OnUpdate() {
    Tavrin::Player* p = Player();
    eng::CharacterController* cc = m_Controller.get();
    if (!p || !cc || !cc->IsActiveAndEnabled()) return;
    if (p == m_Subscribed.get()) KeepRunRule(*p);
    const float dt = eng::Time::Delta();
    const eng::Quaternion heading = Heading();
    eng::Vector3& v = m_DesiredVelocityLocal;

    // 1-2. Move. On the ground a fixed push keeps the capsule on slopes and steps going down.
    eng::Vector3 motion;
    if (cc->IsGrounded()) {
        motion = heading * v * dt;
        // The push is a distance per call, not scaled by dt. It is left out during a jump, where
        // it would overwrite the take-off speed held in v.y.
        if (!p->Jump.Active()) motion.y = -m_AntiBumpFactor;
    } else {
        motion = heading * (v * dt);
    }
    // The move can change the grounding, so the steps below ask the controller again instead of
    // reusing the answer from above.
    m_CollisionFlags = cc->Move(motion);

    // 3. Landing.
    if ((m_CollisionFlags & eng::CollisionFlags::Below) && !m_PreviouslyGrounded) {
        // Read before ForceStop ends the jump. The impact is sent before the clamp, which would
        // shrink the fall speed: v = (0, -6, 4) reports 6 and is then cut to about (0, -0.83,
        // 0.55).
        const bool wasJumping = p->Jump.Active();
        p->Jump.ForceStop();
        p->FallImpact.Send(std::fabs(v.y));
        m_LastLandTime = eng::Time::Now();
        if (wasJumping) v = eng::Vec::ClampMagnitude(v, 1);
    }

    // 4-5.
    const eng::Vector3 target = CalcTargetVelocity(p->MoveInput.Get());
    // While a jump is active and the controller still grounded, neither rule runs: the grounded
    // one would pull v.y towards 0 and spoil the take-off.
    if (!cc->IsGrounded())
        UpdateAirborneMovement(target, dt);
    else if (!p->Jump.Active())
        UpdateGroundedMovement(target, dt);

    // 6.
    const bool grounded = cc->IsGrounded();
    p->IsGrounded.Set(grounded);
    p->Velocity.Set(cc->Velocity());
    // Updated last, because the landing test and UpdateAirborneMovement both need the previous
    // frame's value.
    m_PreviouslyGrounded = grounded;
}

eng::Vector3 PlayerMovement::CalcTargetVelocity(eng::Vector2 input) const {
    const Tavrin::Player* p = m_Subscribed.get();
    // Keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71), while (0, 0.5) stays
    // as it is.
    input = eng::Vec::ClampMagnitude(input, 1);
    eng::Vector3 direction;
    float speed = 0;
    if (!IsZero(input)) {
        // Not normalised: half a stick is half the speed.
        direction = eng::Vector3(input.x, 0, input.y);
        speed = m_ForwardSpeed;
        // Any sideways part selects the side speed for the whole vector. Later choices override
        // it: going backwards first, then running, while crouching scales whatever was chosen.
        if (input.x != 0) speed = m_SideSpeed;
        const bool backwards = input.y < 0;
        if (backwards) speed = m_BackSpeed;
        // Running is chosen by the direction, not by comparing speeds, so that a back speed equal to
        // the forward speed never runs.
        if (p && p->Run.Active() && !backwards) speed = m_RunSpeed;
        if (p && p->Crouch.Active()) speed *= m_CrouchSpeedMult;
    } else {
        // The speed is still 0 here, so the target comes out as zero, which makes the grounded
        // rule use damping.
        direction = eng::Vec::Normalized(m_DesiredVelocityLocal);
    }
    const float factor = p ? p->MovementSpeedFactor.Get() : 1.0f;
    return direction * speed * factor;
}

void PlayerMovement::UpdateAirborneMovement(eng::Vector3 target, float dt) {
    const Tavrin::Player* p = m_Subscribed.get();
    eng::Vector3& v = m_DesiredVelocityLocal;
    // Walked off an edge: the fall starts from rest.
    if (m_PreviouslyGrounded && !(p && p->Jump.Active())) v.y = 0;
    // Without input the target is zero, so the horizontal speed carries on undamped through the
    // air.
    v += target * m_Acceleration * m_AirborneControl * dt;
    v.y -= m_Gravity * dt;
}

void PlayerMovement::UpdateGroundedMovement(eng::Vector3 target, float dt) {
    Tavrin::Player* p = m_Subscribed.get();
    if (!p) return;
    eng::Vector3& v = m_DesiredVelocityLocal;
    const eng::Vector2 input = p->MoveInput.Get();

    // 1. Slopes.
    const float slopeAngle = eng::Vec::Angle(kUp, m_SurfaceNormal);
    const float limit = SlopeLimit();
    // The curve is read at the slope's share of the controller's limit: 22.5 against a limit of 45
    // reads it at 0.5. A zero limit reads it at 0 and avoids the division.
    target *= m_SlopeSpeedMult.Evaluate(limit > 0 ? slopeAngle / limit : 0.0f);

    // 2. Approach the target.
    const float rate = IsZero(target) ? m_Damping : m_Acceleration;
    // Covers a share of the remaining gap each frame: with a rate of 5 and dt of 0.02 that is a
    // tenth, so from rest towards 4 it gives 0.4, then 0.76. The target has no upward part, so v.y
    // fades as well.
    v = eng::Vec::Lerp(v, target, rate * dt);

    // 3. Walk.
    const float targetSqr = glm::dot(target, target);
    const bool runOrCrouch = p->Run.Active() || p->Crouch.Active();
    // Walk excludes run and crouch, so starting either of those ends it here.
    if (!p->Walk.Active() && targetSqr > kWalkThreshold && !runOrCrouch)
        p->Walk.ForceStart();
    else if (p->Walk.Active() && (targetSqr < kWalkThreshold || runOrCrouch))
        p->Walk.ForceStop();

    // 4. Run.
    if (p->Run.Active() && (input.y < 0 || IsZero(target) || p->Stamina.Get() == 0)) p->Run.ForceStop();

    // 5. Slide down what is too steep to stand still on.
    if (m_EnableSliding) {
        // The normal minus up points downhill and slightly down: a 45 degree slope gives about
        // (0.71, -0.29, 0). The slide builds up only without input; otherwise it fades out.
        if (slopeAngle > m_SlideTreeshold && IsZero(input))
            m_SlideVelocity += (m_SurfaceNormal - kUp) * m_SlideSpeed * dt;
        else
            m_SlideVelocity = eng::Vec::Lerp(m_SlideVelocity, eng::Vector3(0), dt * 10);
        // The slide is kept in world space, so it is turned into the heading's space before being
        // added.
        v += glm::inverse(Heading()) * m_SlideVelocity;
    }

    // 6. Steps.
    m_DistMovedSinceLastCycleEnded += glm::length(v) * dt;
    const float gaitStep = p->Crouch.Active() ? m_CrouchStepLength
                           : p->Run.Active()  ? m_RunStepLength
                                              : m_StepLength;
    // Eases between gaits at 0.6 per second, so a change from 1.2 to 1.5 takes half a second and
    // the cycle does not jump.
    m_CurrentStepLength = eng::Mathf::MoveTowards(m_CurrentStepLength, gaitStep, 0.6f * dt);
    // The excess is carried into the next step: 1.25 covered with a length of 1.2 ends a cycle and
    // leaves 0.05. At most one step is sent per frame.
    if (m_CurrentStepLength < m_DistMovedSinceLastCycleEnded) {
        m_DistMovedSinceLastCycleEnded -= m_CurrentStepLength;
        p->MoveCycleEnded.Send();
    }
    // Before the first frame of game time the step length is still 0.
    p->MoveCycle.Set(m_CurrentStepLength > 0 ? m_DistMovedSinceLastCycleEnded / m_CurrentStepLength : 0.0f);
}

bool PlayerMovement::TryRun() {
    const Tavrin::Player* p = m_Subscribed.get();
    if (!p) return false;
    // Starting needs 15 stamina, yet a run under way ends only at 0. The gap stops a nearly
    // exhausted player from flickering in and out of running.
    return m_EnableRunning && p->Stamina.Get() >= 15 && !(p->MoveInput.Get().y < 0) && p->IsGrounded.Get() &&
           !p->Crouch.Active() && !p->Aim.Active();
}

bool PlayerMovement::TryJump() {
    Tavrin::Player* p = m_Subscribed.get();
    if (!p) return false;
    // Jumping while crouched stands the player up instead.
    if (p->Crouch.Active()) {
        p->Crouch.TryStop();
        return false;
    }
    if (!m_EnableJumping || !IsGrounded() || eng::Time::Now() <= m_LastLandTime + m_JumpTimer) return false;
    // The speed that just reaches the jump height under gravity: for gravity 20 and height 1 it is
    // sqrt(40), about 6.3. The next Move applies it.
    m_DesiredVelocityLocal.y = std::sqrt(2 * m_Gravity * m_JumpHeight);
    return true;
}

bool PlayerMovement::TryCrouch() {
    const Tavrin::Player* p = m_Subscribed.get();
    if (!p || !m_EnableCrouching) return false;
    // Zero means no crouch has happened yet, so there is nothing to wait for.
    if (m_NextTimeCanCrouch != 0 && eng::Time::Now() <= m_NextTimeCanCrouch) return false;
    if (!p->IsGrounded.Get() || p->Run.Active()) return false;
    // The capsule shrinks at once, so this has to follow every refusal.
    SetHeight(m_CrouchHeight);
    // Until this time passes, the player can neither stand up nor crouch again.
    m_NextTimeCanCrouch = eng::Time::Now() + m_CrouchDuration;
    return true;
}

bool PlayerMovement::TryUncrouch() {
    // Sweeps only the height to be regained: from 1 to 1.8 that is 0.8 upwards. Anything in the
    // way keeps the player crouched.
    if (DoCollisionCheck(true, std::fabs(m_CrouchHeight - m_UncrouchedHeight))) return false;
    if (eng::Time::Now() <= m_NextTimeCanCrouch) return false;
    SetHeight(m_DefaultHeight);
    m_NextTimeCanCrouch = eng::Time::Now();
    return true;
}

void PlayerMovement::SetHeight(float height) {
    eng::CharacterController* cc = m_Controller.get();
    if (!cc) return;
    cc->height = height;
    // Half the height as centre keeps the capsule's bottom at the object's origin, so only the
    // head moves: height 1 spans 0 to 1.
    cc->SetCenter(eng::Vector3(0, height / 2, 0));
}

bool PlayerMovement::DoCollisionCheck(bool checkAbove, float maxDistance) const {
    eng::RayHit hit;
    return DoCollisionCheck(checkAbove, maxDistance, hit);
}

// The sphere starts at the centre of the capsule's end (inside the capsule) rather than at its very
// top: a sweep ignores whatever overlaps its starting sphere, so starting at the top would miss
// exactly the low ceiling just above the head.
bool PlayerMovement::DoCollisionCheck(bool checkAbove, float maxDistance, eng::RayHit& hit) const {
    const eng::CharacterController* cc = m_Controller.get();
    if (!cc) return false;
    const float radius = cc->WorldRadius();
    const float height = cc->WorldHeight();
    const eng::Vector3 feet = transform().Position();
    // With height 1 and radius 0.3 the upward sweep starts 0.7 above the feet, so the sphere's top
    // begins level with the head.
    const eng::Vector3 origin = checkAbove ? feet + kUp * (height - radius) : feet + kUp * radius;
    return eng::Physics::SphereCast(origin, radius, checkAbove ? kUp : -kUp, &hit, maxDistance,
                                    m_ObstacleCheckMask, eng::TriggerMode::Ignore);
}

void PlayerMovement::OnGroundingChanged(bool grounded) {
    // Only leaving the ground matters. The grounded rule that normally ends walking and running
    // does not execute in the air, so both are stopped here.
    if (grounded) return;
    if (Tavrin::Player* p = m_Subscribed.get()) {
        p->Walk.ForceStop();
        p->Run.ForceStop();
    }
}

void PlayerMovement::OnDeath() {
    // Keeps the speed held at death from moving the player again after the respawn.
    m_DesiredVelocityLocal = eng::Vector3(0);
}

void PlayerMovement::OnControllerHit(const eng::ControllerHit& hit) {
    // The last contact's normal stays in use until the next one, and the slope and slide steps
    // read it.
    m_SurfaceNormal = hit.normal;
}

void PlayerMovement::OnTriggerEnter(eng::Collider& other) {
    // The exit is recognised by its exact object name, so renaming that object in the level
    // disables the win.
    if (other.gameObject().Name() != "gameWinTrigger") return;
    eng::Log::Info("{}: reached the way out", gameObject().Path());
    ShowGameWin();
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::PlayerMovement, "Tavrin::PlayerMovement");
