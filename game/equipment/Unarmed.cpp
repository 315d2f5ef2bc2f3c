/*
 * Runs the bare hands: raising and hiding the arms, punching, and keeping the animator in step
 * with running, jumping and landing. OnStart subscribes to the player's events and OnDestroy
 * removes the same listeners. A use first raises the arms, and a later one punches, which stores a
 * blow that OnUpdate lands after its delay. The cooldown and the visibility flag are shared by the
 * use, wield and event methods, so a change in one affects the others.
 */
#include "game/equipment/Unarmed.h"

#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/player/FirstPersonCamera.h"

namespace Tavrin {

void Unarmed::Describe(eng::TypeBuilder<Unarmed>& d) {
    d.Inherit<EquipmentItem>();
    d.Field("m_GeneralUnarmedSettings", &Unarmed::m_GeneralUnarmedSettings);
    d.Field("m_PunchingSettings", &Unarmed::m_PunchingSettings);
    d.Field("m_NextTimeToHideArms", &Unarmed::m_NextTimeToHideArms);
    d.Field("m_ArmsAreVisible", &Unarmed::m_ArmsAreVisible);
    d.Field("m_LastPunchIndex", &Unarmed::m_LastPunchIndex);
    d.Property<bool>(
        "HitPending", [](const Unarmed& u) { return u.PendingHit().Pending; }, [](Unarmed&, bool) {});
}

// A copy has no punch on its way and listens to nobody yet.
Unarmed::Unarmed(const Unarmed& other)
    : EquipmentItem(other),
      m_GeneralUnarmedSettings(other.m_GeneralUnarmedSettings),
      m_PunchingSettings(other.m_PunchingSettings),
      m_NextTimeToHideArms(other.m_NextTimeToHideArms),
      m_ArmsAreVisible(other.m_ArmsAreVisible),
      m_LastPunchIndex(other.m_LastPunchIndex) {}

Unarmed::~Unarmed() = default;

// Also false when there is no player, so callers cannot read false as proof that an item is held.
bool Unarmed::NothingEquipped() {
    Tavrin::Player* p = Player();
    return p && !p->EquippedItem.Get();
}

// Keeps the flag and the animator's bool in step; setting either one alone would let them drift
// apart.
void Unarmed::ChangeArmsVisibility(bool show) {
    m_ArmsAreVisible = show;
    if (eng::Animator* animator = Animator()) animator->SetBool("ArmsAreVisible", show);
}

void Unarmed::OnStart() {
    if (Tavrin::Player* p = Player()) {
        // Remembers which player was subscribed to, so that the removal goes to that same object
        // whatever Player() returns by then.
        m_Subscribed.Reset(p);
        p->Run.AddStartListener({this, &Unarmed::OnStartRunning});
        p->Run.AddStopListener({this, &Unarmed::OnStopRunning});
        p->Jump.AddStartListener({this, &Unarmed::OnStartJumping});
        p->IsGrounded.AddChangeListener({this, &Unarmed::OnStartFalling});
    }
    eng::Animator* animator = Animator();
    if (animator) animator->SetFloat("RunSpeed", m_GeneralUnarmedSettings.RunAnimSpeed);
    if (m_GeneralUnarmedSettings.AlwaysShowArms) ChangeArmsVisibility(true);
}

void Unarmed::OnDestroy() {
    Unsubscribe();
}

// Each removal has to match an addition in OnStart; a listener left behind would call into a
// destroyed object. The reference is cleared first, so a second call does nothing.
void Unarmed::Unsubscribe() {
    Tavrin::Player* p = m_Subscribed.get();
    m_Subscribed.Reset(nullptr);
    if (!p) return;
    p->Run.RemoveStartListener({this, &Unarmed::OnStartRunning});
    p->Run.RemoveStopListener({this, &Unarmed::OnStopRunning});
    p->Jump.RemoveStartListener({this, &Unarmed::OnStartJumping});
    p->IsGrounded.RemoveChangeListener({this, &Unarmed::OnStartFalling});
}

void Unarmed::Wield(const std::shared_ptr<SaveableItem>&) {
    Tavrin::Player* p = Player();
    // If the player is already running, no start event will come, so the arms are raised here.
    if (m_GeneralUnarmedSettings.AlwaysShowArms || (p && p->Run.Active())) ChangeArmsVisibility(true);
    // Puts a full cooldown between taking up the hands and the first use.
    m_NextTimeCanUse = eng::Time::Now() + m_PunchingSettings.Cooldown;
}

void Unarmed::Unwield() {
    eng::Animator* animator = Animator();
    // Has to read the flag before ChangeArmsVisibility clears it below, or the hide animation
    // would never be triggered.
    if (animator && m_ArmsAreVisible) animator->SetTrigger("Hide");
    if (animator) animator->SetBool("IsAirborne", false);
    ChangeArmsVisibility(false);
}

// Raising the arms spends a cooldown just as a punch does. With a cooldown of 1, a press at 10
// raises them and returns false, and a press after 11 punches, provided the arms have not been
// hidden in between.
bool Unarmed::TryUseOnce(eng::Camera*) {
    const float now = eng::Time::Now();
    Tavrin::Player* p = Player();
    if (!(m_NextTimeCanUse < now) || !p || !p->IsGrounded.Get()) return false;
    m_NextTimeCanUse = now + m_PunchingSettings.Cooldown;
    // Every accepted press pushes the hiding time back, so the arms stay up during a series of
    // punches.
    m_NextTimeToHideArms = now + m_GeneralUnarmedSettings.ArmsShowDuration;
    if (m_ArmsAreVisible) {
        Punch();
        return true;
    }
    // The first press only raises the fists.
    ChangeArmsVisibility(true);
    return false;
}

void Unarmed::Punch() {
    const PunchingModule& settings = m_PunchingSettings;
    // Steps through the variants and wraps: with an amount of 3 the order is 0, 1, 2, 0. A stored
    // index beyond the last variant also goes back to 0.
    const int next = m_LastPunchIndex >= settings.AnimationAmount - 1 ? 0 : m_LastPunchIndex + 1;
    if (eng::Animator* animator = Animator()) {
        animator->SetFloat("PunchIndex", static_cast<float>(next));
        animator->SetTrigger("Punch");
    }
    if (EquipmentHandler* handler = Handler()) {
        handler->PlayCameraForce(settings.PunchCamForce);
        handler->PlayDelayedSound(settings.PunchAudio);
    }
    m_LastPunchIndex = next;
    Tavrin::Player* p = Player();
    FirstPersonCamera* view = p ? p->Camera() : nullptr;
    // A blow still on its way (a cooldown shorter than the cast delay) lands now rather than being lost.
    m_PendingHit.Update(std::numeric_limits<float>::max(), Handler(), Player());
    // With no view the camera is null, and the blow then passes without effect when its time
    // comes.
    m_PendingHit = MakeHit(view ? view->Camera() : nullptr);
    m_PendingHit.Pending = true;
    // With a delay of 0.4, a punch at 5.0 lands in the first update at or after 5.4.
    m_PendingHit.HitTime = eng::Time::Now() + settings.CastDelay;
}

// Returns an unarmed record; Punch sets Pending and HitTime, while SphereCast uses it at once.
MeleeHit Unarmed::MakeHit(eng::Camera* camera) const {
    const PunchingModule& settings = m_PunchingSettings;
    MeleeHit hit;
    hit.Camera.Reset(camera);
    hit.HitMask = settings.HitMask;
    hit.CastDistance = settings.CastDistance;
    hit.CastRadius = settings.CastRadius;
    hit.DamagePerHit = settings.DamagePerHit;
    hit.ImpactForcePerHit = settings.ImpactForcePerHit;
    hit.ImpactEffect = settings.ImpactEffect;
    hit.DamageType = settings.DamageType;
    hit.ImpactCamForce = settings.ImpactCamForce;
    return hit;
}

IDamageable* Unarmed::SphereCast(eng::Camera* camera) {
    return MakeHit(camera).Cast(Handler(), Player());
}

void Unarmed::OnUpdate() {
    const float now = eng::Time::Now();
    // Comes before the early return, so a punch already thrown still lands when an item has been
    // equipped since.
    m_PendingHit.Update(now, Handler(), Player());
    if (m_GeneralUnarmedSettings.AlwaysShowArms || !NothingEquipped()) return;
    // The flag is cleared inside, so the Hide trigger fires once and not on every later frame.
    if (now > m_NextTimeToHideArms && m_ArmsAreVisible) {
        ChangeArmsVisibility(false);
        if (eng::Animator* animator = Animator()) animator->SetTrigger("Hide");
    }
}

void Unarmed::OnStartRunning() {
    if (eng::Animator* animator = Animator()) animator->SetBool("IsRunning", true);
}

void Unarmed::OnStopRunning() {
    if (eng::Animator* animator = Animator()) animator->SetBool("IsRunning", false);
    // Only in the short wait before a new item replaces the hands.
    if (NothingEquipped()) return;
    // Restarts the cooldown as the arms go down, so a use cannot follow at once.
    m_NextTimeCanUse = eng::Time::Now() + m_PunchingSettings.Cooldown;
    ChangeArmsVisibility(false);
}

void Unarmed::OnStartJumping() {
    // With an item in the hands these flags are left alone.
    if (!NothingEquipped()) return;
    if (eng::Animator* animator = Animator()) {
        animator->SetBool("IsAirborne", true);
        animator->SetBool("Jumping", true);
    }
}

// Handles both directions of the change: leaving the ground starts the fall, and touching it ends
// the airborne state.
void Unarmed::OnStartFalling(bool grounded) {
    eng::Animator* animator = Animator();
    if (!NothingEquipped() || !animator) return;
    if (!grounded) {
        animator->SetTrigger("Falling");
        animator->SetBool("IsAirborne", true);
    } else {
        animator->SetBool("IsAirborne", false);
        animator->SetBool("Jumping", false);
        // Landing restarts the cooldown, so a punch cannot come in the same moment as the
        // touchdown.
        m_NextTimeCanUse = eng::Time::Now() + m_PunchingSettings.Cooldown;
    }
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::Unarmed, "Tavrin::Unarmed");
