/*
 * Animates the held item by adding forces to two springs, one for position and one for rotation,
 * that drive a pivot above the model. OnCreate builds the root, pivot and model chain, and OnStart
 * hooks the equipment handler, whose selection event loads the item's motion profile. Each fixed
 * step then picks a pose, gathers offset, bob and noise into m_StatePosition and m_StateRotation,
 * pushes sway straight into the springs and steps them, while OnUpdate runs their per-frame part.
 * Jumps, landings and footsteps arrive as player events and add their own kicks. Without a
 * profile, both updates return early.
 */
#include "game/equipment/EquipmentPhysicsHandler.h"

#include <glm/gtc/noise.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/equipment/EquipmentMotionState.h"
#include "game/equipment/EquipmentPhysics.h"

namespace Tavrin {

namespace {
constexpr float kPi = 3.14159265358979f;
// Below this squared speed the player counts as standing for the walk and run poses.
constexpr float kMovingSpeedSqr = 0.2f;
// Vertical speeds below this are steps and slopes, not falls.
constexpr float kFallSwaySpeed = 1.5f;

// Gradient noise in about [0, 1].
float Noise01(float x, float y) {
    // Perlin noise of about -1 to 1 is halved and shifted, so -0.4 becomes 0.3. ApplyNoise
    // subtracts 0.5 again to centre it on zero.
    return glm::perlin(glm::vec2(x, y)) * 0.5f + 0.5f;
}
}  // namespace

void EquipmentPhysicsHandler::GeneralSettings::Describe(eng::TypeBuilder<GeneralSettings>& d) {
    d.Field("SpringLerpSpeed", &GeneralSettings::SpringLerpSpeed);
    d.Field("PositionBobOffset", &GeneralSettings::PositionBobOffset);
    d.Field("RotationBobOffset", &GeneralSettings::RotationBobOffset);
    d.Field("SpringForceMultiplier", &GeneralSettings::SpringForceMultiplier);
}

void EquipmentPhysicsHandler::Describe(eng::TypeBuilder<EquipmentPhysicsHandler>& d) {
    d.Field("m_GeneralSettings", &EquipmentPhysicsHandler::m_GeneralSettings);
    d.Field("m_VisualizationSpeed", &EquipmentPhysicsHandler::m_VisualizationSpeed);
    // Readable but not writable: the setter is empty here and in the two properties below, so a
    // written value is dropped.
    d.Property<int>(
        "CurrentState", [](const EquipmentPhysicsHandler& h) { return static_cast<int>(h.CurrentState()); },
        [](EquipmentPhysicsHandler&, int) {});
    d.Property<eng::Vector3>(
        "PivotPosition",
        [](const EquipmentPhysicsHandler& h) {
            // The pivot reference is unset until OnCreate succeeds, so a zero vector stands in for
            // it.
            const eng::Transform* pivot = h.Pivot();
            return pivot ? pivot->LocalPosition() : eng::Vector3(0);
        },
        [](EquipmentPhysicsHandler&, eng::Vector3) {});
    d.Property<eng::Vector3>(
        "PivotRotation",
        [](const EquipmentPhysicsHandler& h) {
            const eng::Transform* pivot = h.Pivot();
            return pivot ? pivot->LocalEulerAngles() : eng::Vector3(0);
        },
        [](EquipmentPhysicsHandler&, eng::Vector3) {});
}

// Copies the tuning and visualization settings alone. The springs, scene references and
// subscriptions belong to the source's rig; the copy gets its own in OnCreate and OnStart.
EquipmentPhysicsHandler::EquipmentPhysicsHandler(const EquipmentPhysicsHandler& other)
    : PlayerComponent(other),
      m_GeneralSettings(other.m_GeneralSettings),
      m_StateToVisualize(other.m_StateToVisualize),
      m_VisualizationSpeed(other.m_VisualizationSpeed) {}

EquipmentPhysicsHandler::~EquipmentPhysicsHandler() = default;

void EquipmentPhysicsHandler::OnCreate() {
    if (Tavrin::Player* p = Player()) {
        // The player is remembered so that Unsubscribe removes the listeners from the object they
        // were added to, whatever Player() returns by then.
        m_Subscribed.Reset(p);
        p->FallImpact.AddListener({this, &EquipmentPhysicsHandler::On_FallImpact});
        p->MoveCycleEnded.AddListener({this, &EquipmentPhysicsHandler::On_StepTaken});
        p->Death.AddListener({this, &EquipmentPhysicsHandler::OnDeath});
        p->Jump.AddStartListener({this, &EquipmentPhysicsHandler::On_Jump});
    }
    eng::GameObject* pivot = gameObject().FindDeepChild("Pivot");
    eng::GameObject* model = gameObject().FindDeepChild("Model");
    // Checked in order, so when both objects are missing only the pivot error is logged.
    if (!pivot) {
        eng::Log::Error(
            "You have no pivot under this object. A pivot is an empty game object with the name 'Pivot'");
        m_Broken = true;
    } else if (!model) {
        eng::Log::Error(
            "You have no model under this object. The equipment model should have the name 'Model'");
        m_Broken = true;
    }
    if (m_Broken) {
        // Disabling does not withdraw the player listeners added above, which is why m_Broken is
        // also tested in methods that events can reach.
        SetEnabled(false);
        return;
    }
    m_Pivot.Reset(&pivot->transform());
    m_Model.Reset(&model->transform());
    // Read before the reparenting below, which changes what a local position is measured from.
    // On_ChangeItem puts the model back to this value for each new item.
    m_ModelOriginalPos = model->transform().LocalPosition();
    // Done before Root copies the pivot's rotation, so an authored tilt on the pivot is not
    // carried into Root.
    pivot->transform().SetLocalRotation(eng::Quat::Identity());
    // Root sits between the rig and the pivot to carry the item's base offset. The springs
    // override the pivot's local pose, so an offset stored there would be overwritten.
    eng::GameObject& root = eng::CreateObject("Root", &gameObject());
    root.SetLayer(gameObject().Layer());
    root.transform().SetPositionAndRotation(pivot->transform().Position(), pivot->transform().Rotation());
    m_Root.Reset(&root.transform());
    pivot->SetParent(&root, true);
    model->SetParent(pivot, true);
    // These springs serve until an item with a profile is selected; On_ChangeItem then replaces
    // them with springs that rest at zero.
    PositionSpring =
        Spring(Spring::Type::OverrideLocalPosition, m_Pivot.get(), pivot->transform().LocalPosition());
    RotationSpring =
        Spring(Spring::Type::OverrideLocalRotation, m_Pivot.get(), pivot->transform().LocalEulerAngles());
}

void EquipmentPhysicsHandler::OnStart() {
    if (m_Broken) return;
    EquipmentHandler* handler = gameObject().GetComponent<EquipmentHandler>();
    m_FPHandler.Reset(handler);
    if (!handler) return;
    handler->OnSelected.AddListener({this, &EquipmentPhysicsHandler::On_ChangeItem});
    handler->UsingItem.AddStopListener({this, &EquipmentPhysicsHandler::OnUseEnd});
    // Called directly so that an item already held at this point gets its profile without waiting
    // for the next selection event.
    On_ChangeItem(true);
}

void EquipmentPhysicsHandler::OnDestroy() {
    Unsubscribe();
}

// The player and the handler may outlive this component; nothing may keep calling it.
void EquipmentPhysicsHandler::Unsubscribe() {
    if (Tavrin::Player* p = m_Subscribed.get()) {
        p->FallImpact.RemoveListener({this, &EquipmentPhysicsHandler::On_FallImpact});
        p->MoveCycleEnded.RemoveListener({this, &EquipmentPhysicsHandler::On_StepTaken});
        p->Death.RemoveListener({this, &EquipmentPhysicsHandler::OnDeath});
        p->Jump.RemoveStartListener({this, &EquipmentPhysicsHandler::On_Jump});
    }
    // Cleared so that a second call skips the player's listeners.
    m_Subscribed.Reset(nullptr);
    if (EquipmentHandler* handler = m_FPHandler.get()) {
        handler->OnSelected.RemoveListener({this, &EquipmentPhysicsHandler::On_ChangeItem});
        handler->UsingItem.RemoveStopListener({this, &EquipmentPhysicsHandler::OnUseEnd});
    }
}

void EquipmentPhysicsHandler::ResetSpring() {
    PositionSpring.Reset();
    RotationSpring.Reset();
    m_StatePosition = eng::Vector3(0);
    m_StateRotation = eng::Vector3(0);
    if (eng::Transform* pivot = m_Pivot.get()) {
        pivot->SetLocalPosition(eng::Vector3(0));
        pivot->SetLocalRotation(eng::Quat::Identity());
    }
    // With no current pose, the next SelectState always counts as a change: the new item's spring
    // tuning and enter kicks are applied, and no exit kick comes from the old pose.
    m_CurrentState = State::None;
}

void EquipmentPhysicsHandler::SetOffset() {
    eng::Transform* root = m_Root.get();
    EquipmentPhysics* profile = m_EquipmentPhysics.get();
    if (!root || !profile) return;
    // Computed from the stored original, not from the current position, so repeated calls do not
    // pile up. An original z of 0.4 with an offset of 0.05 gives 0.45 every time.
    root->SetLocalPosition(m_OriginalRootPosition + profile->GeneralSettings.BasePosOffset);
    root->SetLocalEulerAngles(eng::Quat::ToEuler(m_OriginalRootRotation) +
                              profile->GeneralSettings.BaseRotOffset);
}

// Forces a pose regardless of what the player does, until State::None hands control back. The bob
// restarts from phase zero, and speed drives it in place of the player's move cycle.
void EquipmentPhysicsHandler::SetStateToVisualize(State state, float speed) {
    m_StateToVisualize = state;
    m_VisualizationSpeed = speed;
    m_CurrentBobParam = 0;
}

// Returns null without a profile or for State::None, so callers must check. The pointer reaches
// into the profile component and should not be kept across an item change.
const EquipmentMotionState* EquipmentPhysicsHandler::StateData(State state) const {
    const EquipmentPhysics* p = m_EquipmentPhysics.get();
    if (!p) return nullptr;
    switch (state) {
        case State::Idle:
            return &p->IdleState;
        case State::Walk:
            return &p->WalkState;
        case State::Run:
            return &p->RunState;
        case State::Aim:
            return &p->AimState;
        case State::Crouch:
            return &p->CrouchState;
        case State::None:
            break;
    }
    return nullptr;
}

void EquipmentPhysicsHandler::On_ChangeItem(bool selected) {
    // Deselection is ignored, so the last profile stays in use until another selection replaces
    // it.
    if (!selected || m_Broken) return;
    EquipmentHandler* handler = m_FPHandler.get();
    EquipmentPhysics* profile =
        handler ? handler->ItemTransform().gameObject().GetComponent<EquipmentPhysics>() : nullptr;
    // Stored even when null: an item without a profile clears the old one, which stops both
    // updates, and the reset below still brings the pivot back to neutral.
    m_EquipmentPhysics.Reset(profile);
    ResetSpring();
    if (!profile) return;
    eng::Transform* pivot = m_Pivot.get();
    eng::Transform* model = m_Model.get();
    eng::Transform* root = m_Root.get();
    if (!pivot || !model || !root) return;
    eng::Transform& rig = transform();
    // Model and pivot are first hung directly under the rig, so the local positions set below are
    // measured from the rig and not from a root still displaced by the previous item's offset.
    model->SetParent(&rig, true);
    pivot->SetParent(&rig, true);
    pivot->SetLocalPosition(profile->GeneralSettings.PivotPosition);
    pivot->SetLocalRotation(eng::Quat::Identity());
    // Root moves onto the pivot's new place before its pose is recorded, so the recorded original
    // holds PivotPosition without any base offset.
    root->SetPositionAndRotation(pivot->Position(), pivot->Rotation());
    model->SetLocalPosition(m_ModelOriginalPos);
    model->SetLocalRotation(eng::Quat::Identity());
    m_OriginalRootPosition = root->LocalPosition();
    m_OriginalRootRotation = root->LocalRotation();
    pivot->SetParent(root, true);
    model->SetParent(pivot, true);
    // The rest value is zero because Root already stands at the pivot's place; the springs hold
    // just the displacement from it.
    PositionSpring = Spring(Spring::Type::OverrideLocalPosition, pivot, eng::Vector3(0));
    RotationSpring = Spring(Spring::Type::OverrideLocalRotation, pivot, eng::Vector3(0));
    // The springs were just rebuilt, so a lerp speed set on the earlier ones is gone and must be
    // applied again.
    PositionSpring.LerpSpeed = m_GeneralSettings.SpringLerpSpeed;
    RotationSpring.LerpSpeed = m_GeneralSettings.SpringLerpSpeed;
    // Has to follow the recording of the original root pose, which it adds the offsets to.
    SetOffset();
}

void EquipmentPhysicsHandler::OnUseEnd() {
    // Recoil may have retuned the springs while the item was in use.
    if (const EquipmentMotionState* state = StateData(m_CurrentState)) {
        PositionSpring.Adjust(state->PositionSpring);
        RotationSpring.Adjust(state->RotationSpring);
    }
}

void EquipmentPhysicsHandler::OnFixedUpdate() {
    EquipmentPhysics* profile = m_EquipmentPhysics.get();
    Tavrin::Player* p = Player();
    if (!profile || !p || m_Broken) return;
    const float dt = eng::Time::FixedDelta();
    const float now = eng::Time::Now();
    m_LookInput = p->LookInput.Get() * profile->Input.LookInputMultiplier;
    const float look = glm::length(m_LookInput);
    // Shortens the vector but keeps its direction: with a limit of 20, an input of (30, 40) has
    // length 50 and becomes (12, 16). The test for look > 0 prevents a division by zero if the
    // limit is negative.
    if (look > profile->Input.MaxLookInput && look > 0) m_LookInput *= profile->Input.MaxLookInput / look;
    // The Apply methods add to these two sums, so they must start from zero or earlier steps would
    // accumulate.
    m_StatePosition = eng::Vector3(0);
    m_StateRotation = eng::Vector3(0);
    // Runs before the Apply methods because they read the pose it chooses; a pose change also
    // retunes the springs in time for this step.
    SelectState(now);
    ApplyOffset(dt, now);
    ApplyBob(dt);
    ApplySway(dt);
    ApplyNoise(now);
    // The multiplier covers offset, bob and noise. Sway and the event kicks have gone straight to
    // the springs and are not scaled by it.
    PositionSpring.AddForce(m_StatePosition * m_GeneralSettings.SpringForceMultiplier);
    RotationSpring.AddForce(m_StateRotation * m_GeneralSettings.SpringForceMultiplier);
    RotationSpring.StepPhysics();
    PositionSpring.StepPhysics();
}

void EquipmentPhysicsHandler::OnUpdate() {
    if (!m_EquipmentPhysics.get() || m_Broken) return;
    RotationSpring.StepFrame();
    PositionSpring.StepFrame();
}

void EquipmentPhysicsHandler::SelectState(float now) {
    // Player() is not checked here or in the Apply methods called from OnFixedUpdate, which has
    // already returned if there is none.
    Tavrin::Player* p = Player();
    const eng::Vector3 v = p->Velocity.Get();
    // The threshold is on squared speed, so it lies near 0.45: a speed of 0.4 gives 0.16 and
    // counts as standing, 0.5 gives 0.25 and counts as moving. Vertical speed is included.
    const bool moving = glm::dot(v, v) > kMovingSpeedSqr;
    State next = State::Idle;
    // Order sets the priority: a visualized pose beats all, then run, aim, crouch and walk.
    // Running beats aiming only while the player moves; with Run active but standing still, aim or
    // crouch can still win.
    if (m_StateToVisualize != State::None)
        next = m_StateToVisualize;
    else if (p->Run.Active() && moving)
        next = State::Run;
    else if (p->Aim.Active())
        next = State::Aim;
    else if (p->Crouch.Active())
        next = State::Crouch;
    else if (p->Walk.Active() && moving)
        next = State::Walk;
    ChangeState(next, now);
}

void EquipmentPhysicsHandler::ChangeState(State next, float now) {
    // SelectState calls this on every fixed step, so without this return the enter and exit kicks
    // would repeat continuously.
    if (next == m_CurrentState) return;
    const EquipmentMotionState* current = StateData(m_CurrentState);
    // No exit kick while the entry pose still shows, nor from crouching into aiming.
    if (current && (!current->HasEntryOffset || now > m_ChangeToDefaultOffestTime) &&
        !(m_CurrentState == State::Crouch && next == State::Aim)) {
        RotationSpring.AddForce(current->ExitForce);
        PositionSpring.AddForce(current->PosExitForce);
    }
    m_CurrentState = next;
    const EquipmentMotionState* state = StateData(next);
    if (!state) return;
    PositionSpring.Adjust(state->PositionSpring);
    RotationSpring.Adjust(state->RotationSpring);
    // ApplyOffset shows the entry pose until this time. With a duration of 1 and a change at 12.5,
    // that is until 13.5.
    if (state->HasEntryOffset) m_ChangeToDefaultOffestTime = now + state->EntryOffsetDuration;
    // Restarts the fade, so the regular offset grows from nothing once the entry pose ends.
    m_LerpedOffset = 0;
    RotationSpring.AddForce(state->EnterForce);
    PositionSpring.AddForce(state->PosEnterForce);
}

void EquipmentPhysicsHandler::ApplyOffset(float dt, float now) {
    const EquipmentMotionState* state = StateData(m_CurrentState);
    Tavrin::Player* p = Player();
    // No pose offset is added during a reload. The fade value is left as it is, so it resumes from
    // there afterwards.
    if (!state || !state->Offset.Enabled || p->Reload.Active()) return;
    if (state->HasEntryOffset && now < m_ChangeToDefaultOffestTime) {
        // Authored offsets are scaled to spring units, far smaller for position than for rotation:
        // an offset of 10 adds 0.001 to the position sum or 0.2 to the rotation sum.
        m_StatePosition += state->EntryOffset.PositionOffset * 0.0001f;
        m_StateRotation += state->EntryOffset.RotationOffset * 0.02f;
    } else if (state->HasEntryOffset) {
        // Closes part of the remaining gap each step. At a step of 0.02 and a speed of 2 the part
        // is 0.04, so the weight goes 0, 0.04, 0.0784 and on towards 1. The clamp stops a long
        // step from overshooting.
        m_LerpedOffset =
            glm::mix(m_LerpedOffset, 1.0f, std::clamp(dt * state->LerpToDefaultOffestSpeed, 0.0f, 1.0f));
        m_StatePosition += state->Offset.PositionOffset * 0.0001f * m_LerpedOffset;
        m_StateRotation += state->Offset.RotationOffset * 0.02f * m_LerpedOffset;
    } else {
        m_StatePosition += state->Offset.PositionOffset * 0.0001f;
        m_StateRotation += state->Offset.RotationOffset * 0.02f;
    }
}

void EquipmentPhysicsHandler::ApplyBob(float dt) {
    const EquipmentMotionState* state = StateData(m_CurrentState);
    Tavrin::Player* p = Player();
    if (!state || !state->Bob.Enabled) return;
    const bool moving = p->Velocity.Get() != eng::Vector3(0);
    if (m_StateToVisualize != State::None) {
        // At a visualization speed of 1 the phase gains 2 radians per second, so a full two-step
        // cycle takes about 3.14 seconds.
        m_CurrentBobParam += m_VisualizationSpeed * dt * 2;
        // One footfall comes at half the cycle and the other at its end. The flag keeps the first
        // from firing again on each step between the two.
        if (m_CurrentBobParam >= kPi && !m_FirstStepTriggered) {
            ApplyStepForce();
            m_FirstStepTriggered = true;
        }
        if (m_CurrentBobParam >= kPi * 2) {
            m_FirstStepTriggered = false;
            // Subtracting a full turn, instead of setting zero, keeps the overshoot and thus the
            // rhythm: 6.30 becomes about 0.017.
            m_CurrentBobParam -= kPi * 2;
            ApplyStepForce();
        }
    } else if (moving || m_CurrentState != State::Aim) {
        // One move cycle covers one foot, so the second foot adds half a turn. Halfway through a
        // cycle the phase is pi/2 for one foot and 3pi/2 for the other.
        m_CurrentBobParam = p->MoveCycle.Get() * kPi + (m_LastFootDown == 1 ? kPi : 0);
    } else {
        return;  // standing still while aiming: a steady sight
    }
    const float ph = m_CurrentBobParam;
    const eng::Vector3 a = state->Bob.PositionAmplitude;
    const eng::Vector3 r = state->Bob.RotationAmplitude * 0.001f;
    const float bp = m_GeneralSettings.PositionBobOffset;
    const float br = m_GeneralSettings.RotationBobOffset;
    // The vertical part uses twice the phase, so the item rises and falls once per step while its
    // sideways swing needs two steps to complete.
    m_StatePosition +=
        eng::Vector3(a.x * -0.00001f * std::cos(ph + bp), a.y * 0.00001f * std::cos(2 * ph + bp),
                     a.z * 0.00001f * std::cos(ph + bp));
    m_StateRotation +=
        eng::Vector3(r.x * std::cos(2 * ph + br), r.y * std::cos(ph + br), r.z * std::cos(ph + br));
}

void EquipmentPhysicsHandler::ApplySway(float dt) {
    const EquipmentPhysics& profile = *m_EquipmentPhysics.get();
    const EquipmentPhysics::SwayModule& sway = profile.Sway;
    Tavrin::Player* p = Player();
    if (!sway.Enabled) return;
    // Both aiming and step length are folded into k: at a step of 0.02 it is 0.02 normally and
    // 0.004 when aiming with a multiplier of 0.2.
    const float k = (p->Aim.Active() ? sway.AimMultiplier : 1.0f) * dt;
    eng::Vector3 v = p->Velocity.Get();
    if (std::abs(v.y) < kFallSwaySpeed) v.y = 0;
    m_SwayVelocity = v;
    // Turned into the rig's own axes so that x is strafing and z is forward movement, whichever
    // way the player faces.
    const eng::Vector3 l = transform().InverseTransformDirection(v / 60.0f);
    const float x = m_LookInput.x;
    const float y = m_LookInput.y;
    PositionSpring.AddForce(eng::Vector3(x * sway.LookPositionSway.x * 0.125f,
                                         y * sway.LookPositionSway.y * -0.125f,
                                         y * sway.LookPositionSway.z * -0.125f) *
                            k);
    // The look axes cross over: vertical look turns the item about x, horizontal look turns it
    // about y and z.
    RotationSpring.AddForce(eng::Vector3(y * sway.LookRotationSway.x * 1.25f,
                                         x * sway.LookRotationSway.y * -1.25f,
                                         x * sway.LookRotationSway.z * -1.25f) *
                            k);
    eng::Vector3 f = sway.FallSway * v.y * 0.2f * k;
    // On the ground the vertical-speed sway is scaled once more by k * 15, which is 0.3 at a k of
    // 0.02, so slopes and steps show less than a fall.
    if (p->IsGrounded.Get()) f *= k * 15;
    RotationSpring.AddForce(eng::Vector3(f.x, f.y, std::max(0.0f, sway.FallSway.z)));
    // The negated absolute value in y makes strafing left and right push the item the same way,
    // while x and z follow the direction of movement. The x rotation below works likewise.
    PositionSpring.AddForce(eng::Vector3(l.x * sway.StrafePositionSway.x * 0.08f,
                                         -std::abs(l.x * sway.StrafePositionSway.y * 0.08f),
                                         l.z * sway.StrafePositionSway.z * -0.08f) *
                            k);
    RotationSpring.AddForce(eng::Vector3(-std::abs(l.x * sway.StrafeRotationSway.x * 8),
                                         l.x * sway.StrafeRotationSway.y * -8,
                                         l.x * sway.StrafeRotationSway.z * 8) *
                            k);
}

void EquipmentPhysicsHandler::ApplyNoise(float now) {
    const EquipmentMotionState* state = StateData(m_CurrentState);
    if (!state) return;
    const EquipmentMotionState::NoiseModule& noise = state->Noise;
    // A zero vector in either amplitude turns off both position and rotation noise.
    if (noise.PosNoiseAmplitude == eng::Vector3(0) || noise.RotNoiseAmplitude == eng::Vector3(0)) return;
    // With MaxJitter at 0 the sample point moves only with time and the noise is smooth; a larger
    // value shifts it randomly each step and makes it shake. The lower bound of 0 keeps the range
    // from being inverted.
    const float j = eng::Random::Range(0.0f, std::max(0.0f, noise.MaxJitter));
    const float t = now * noise.NoiseSpeed;
    for (int i = 0; i < 3; ++i) {
        // Adding the axis index samples a different place in the noise for each axis, so the three
        // do not move in unison.
        const float n = Noise01(j + static_cast<float>(i), t) - 0.5f;
        m_StatePosition[i] += n * noise.PosNoiseAmplitude[i] / 1000.0f;
        m_StateRotation[i] += n * noise.RotNoiseAmplitude[i] / 10.0f;
    }
}

void EquipmentPhysicsHandler::ApplyStepForce() {
    EquipmentPhysics* profile = m_EquipmentPhysics.get();
    Tavrin::Player* p = Player();
    if (!profile || !p) return;
    const EquipmentPhysics::StepForceModule* step = nullptr;
    // Later matches replace earlier ones, so run wins over crouch and crouch over walk. With none
    // of them active, step stays null and no kick is given.
    if (p->Walk.Active() || m_StateToVisualize == State::Walk) step = &profile->WalkStepForce;
    if (p->Crouch.Active() || m_StateToVisualize == State::Crouch) step = &profile->CrouchStepForce;
    if (p->Run.Active() || m_StateToVisualize == State::Run) step = &profile->RunStepForce;
    if (!step || !step->Enabled || p->Aim.Active()) return;
    // Uses the same kind of scaling as the offsets: a force of 10 becomes 0.001 for position and
    // 0.1 for rotation.
    PositionSpring.AddForce(step->PositionForce.Force * 0.0001f, step->PositionForce.Distribution);
    RotationSpring.AddForce(step->RotationForce.Force * 0.01f, step->RotationForce.Distribution);
}

void EquipmentPhysicsHandler::On_StepTaken() {
    Tavrin::Player* p = Player();
    if (!p) return;
    const eng::Vector3 v = p->Velocity.Get();
    if (glm::dot(v, v) > kMovingSpeedSqr && m_EquipmentPhysics.get()) ApplyStepForce();
    // Swapped even when no kick was given, because ApplyBob relies on it for the phase; skipping
    // it would make the bob jump back half a turn.
    m_LastFootDown = m_LastFootDown == 0 ? 1 : 0;
}

void EquipmentPhysicsHandler::On_Jump() {
    EquipmentPhysics* profile = m_EquipmentPhysics.get();
    if (!profile || m_Broken) return;
    // A jump kicks the rotation spring alone; the position spring gets nothing here.
    RotationSpring.AddForce(profile->Sway.JumpForce.Force * 0.01f, profile->Sway.JumpForce.Distribution);
}

// The module's Enabled flag is deliberately not read: a landing always shows in the hands.
void EquipmentPhysicsHandler::On_FallImpact(float impactSpeed) {
    EquipmentPhysics* profile = m_EquipmentPhysics.get();
    Tavrin::Player* p = Player();
    eng::Transform* pivot = m_Pivot.get();
    if (!profile || !p || !pivot || m_Broken) return;
    // Aiming halves the landing: an impact speed of 10 counts as 5 for both springs.
    const float s = impactSpeed * (p->Aim.Active() ? 0.5f : 1.0f);
    // Turned into the pivot's frame by rotation only: the rig carries no scale that should stretch it.
    const SpringForce& pos = profile->FallImpact.PositionForce;
    const SpringForce& rot = profile->FallImpact.RotationForce;
    PositionSpring.AddForce(pivot->InverseTransformDirection(pos.Force) * s * 0.0001f, pos.Distribution);
    // Unlike the position force, this one is neither turned into the pivot's frame nor scaled
    // down, so its authored values are much smaller for a similar effect.
    RotationSpring.AddForce(rot.Force * s, rot.Distribution);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::EquipmentPhysicsHandler, "Tavrin::EquipmentPhysicsHandler");
