/*
 * Carries a projectile from launch through impact to rest. Launch switches its parts to flight,
 * then each physics step casts a ray ahead until something is hit. That strike deals damage,
 * pushes the struck body, moves the projectile in and, when sticking is allowed, hangs it on what
 * it hit; OnUpdate then plays the quiver. The launched and done flags are set once and not
 * cleared, so one object serves one shot, while a copy starts fresh.
 */
#include "game/weapons/ShaftedProjectile.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/LivingEntity.h"
#include "game/items/ItemPickup.h"
#include "game/player/HealthEventData.h"
#include "game/player/IDamageable.h"
#include "game/weapons/DamageableLookup.h"
#include "game/world/SurfaceManager.h"

namespace Tavrin {

namespace {
// That is a little over six swings a second.
constexpr float kQuiverRate = 40;  // radians a second

// The tolerance absorbs rounding in the accumulated world scale: (2, 2, 2) passes, (1, 1, 2) does
// not.
bool UniformScale(const eng::Transform& t) {
    const eng::Vector3 s = t.LossyScale();
    return std::fabs(s.x - s.y) < 1e-3f && std::fabs(s.y - s.z) < 1e-3f;
}

// The object a stuck projectile rides on: the struck object, or the nearest ancestor of it that a
// child can follow without being sheared by a stretched scale; null for none.
eng::GameObject* Anchor(eng::GameObject* struck) {
    // A wall scaled (4, 3, 0.2) under a room of scale 1 is passed over and the room becomes the
    // anchor.
    for (eng::GameObject* o = struck; o; o = o->Parent())
        if (UniformScale(o->transform())) return o;
    return nullptr;
}
}  // namespace

void ShaftedProjectile::Describe(eng::TypeBuilder<ShaftedProjectile>& d) {
    d.Field("m_Mask", &ShaftedProjectile::m_Mask);
    d.Field("m_MaxDistance", &ShaftedProjectile::m_MaxDistance);
    d.Field("m_Trail", &ShaftedProjectile::m_Trail);
    d.Field("m_AllowSticking", &ShaftedProjectile::m_AllowSticking);
    d.Field("m_MaxDamageSpeed", &ShaftedProjectile::m_MaxDamageSpeed);
    d.Field("m_MaxDamage", &ShaftedProjectile::m_MaxDamage);
    d.Field("m_DamageCurve", &ShaftedProjectile::m_DamageCurve);
    d.Field("m_ImpactForce", &ShaftedProjectile::m_ImpactForce);
    d.Field("m_PenetrationOffset", &ShaftedProjectile::m_PenetrationOffset);
    d.Field("m_RandomRotation", &ShaftedProjectile::m_RandomRotation);
    d.Field("m_PlayTwangAnimation", &ShaftedProjectile::m_PlayTwangAnimation);
    d.Field("m_OnImpact", &ShaftedProjectile::m_OnImpact);
    d.Field("m_TwangSettings", &ShaftedProjectile::m_TwangSettings);
    d.Field("m_AudioSource", &ShaftedProjectile::m_AudioSource);
    d.Field("m_PenetrationEffect", &ShaftedProjectile::m_PenetrationEffect);
    d.Field("m_EnablePickupOnImpact", &ShaftedProjectile::m_EnablePickupOnImpact);
    d.Field("m_Pickup", &ShaftedProjectile::m_Pickup);
    d.Field("m_Pivot", &ShaftedProjectile::m_Pivot);
    // The two state flags can be read by name, but their setters do nothing, so stored or edited
    // data cannot mark a projectile as launched or spent.
    d.Property<bool>(
        "m_Done", [](const ShaftedProjectile& p) { return p.m_Done; }, [](ShaftedProjectile&, bool) {});
    d.Property<bool>(
        "m_Launched", [](const ShaftedProjectile& p) { return p.m_Launched; },
        [](ShaftedProjectile&, bool) {});
}

// Takes the settings and leaves out the flight state, launcher, found parts and message listeners.
// The copy can therefore be launched even if its source already was, and it looks up its own
// collider and body.
ShaftedProjectile::ShaftedProjectile(const ShaftedProjectile& other)
    : Projectile(other),
      m_Mask(other.m_Mask),
      m_MaxDistance(other.m_MaxDistance),
      m_Trail(other.m_Trail),
      m_AllowSticking(other.m_AllowSticking),
      m_MaxDamageSpeed(other.m_MaxDamageSpeed),
      m_MaxDamage(other.m_MaxDamage),
      m_DamageCurve(other.m_DamageCurve),
      m_ImpactForce(other.m_ImpactForce),
      m_PenetrationOffset(other.m_PenetrationOffset),
      m_RandomRotation(other.m_RandomRotation),
      m_PlayTwangAnimation(other.m_PlayTwangAnimation),
      m_OnImpact(other.m_OnImpact),
      m_TwangSettings(other.m_TwangSettings),
      m_AudioSource(other.m_AudioSource),
      m_PenetrationEffect(other.m_PenetrationEffect),
      m_EnablePickupOnImpact(other.m_EnablePickupOnImpact),
      m_Pickup(other.m_Pickup),
      m_Pivot(other.m_Pivot) {}

void ShaftedProjectile::OnCreate() {
    FindParts();
    if (!m_Rigidbody)
        eng::Log::Warning(
            "{}: a shafted projectile without a rigid body never flies; it only strikes what is "
            "right in front of it",
            gameObject().Path());
    if (eng::TrailRenderer* trail = m_Trail.get()) trail->SetEnabled(false);
}

// Runs from both OnCreate and Launch, whichever comes first; the flag makes the later call do
// nothing. An authored pick-up or pivot is kept.
void ShaftedProjectile::FindParts() {
    if (m_PartsFound) return;
    m_PartsFound = true;
    m_Collider = gameObject().GetComponent<eng::Collider>();
    m_Rigidbody = gameObject().GetComponent<eng::RigidBody>();
    if (!m_Pickup) m_Pickup = gameObject().GetComponent<ItemPickup>();
    if (!m_Pivot) m_Pivot = gameObject().FindChild("Model");
}

// A second call is refused with a warning and keeps the first launcher. The parts must be found
// before OnLaunched, which switches them, and the message goes out once the flight state is set.
void ShaftedProjectile::Launch(LivingEntity* launcher) {
    if (m_Launched) {
        eng::Log::Warning("Already launched this projectile!");
        return;
    }
    FindParts();
    m_Launcher = launcher;
    m_Launched = true;
    OnLaunched();
    Launched.Send();
}

// The collider stays off in flight, leaving the ray to find hits, and CheckForSurfaces turns it on
// again. The trail is cleared before it is shown so that points from before the launch are not
// drawn.
void ShaftedProjectile::OnLaunched() {
    if (ItemPickup* pickup = m_Pickup.get()) pickup->EnablePickup(false);
    if (eng::Collider* collider = m_Collider.get()) collider->SetEnabled(false);
    if (eng::TrailRenderer* trail = m_Trail.get()) {
        trail->Clear();
        trail->SetEnabled(true);
    }
}

// The ray follows the way the object faces, not its velocity. To leave no gap between rays,
// m_MaxDistance must cover one step's travel: 50 units a second at 0.02 s is 1, within the default
// 2.
void ShaftedProjectile::OnFixedUpdate() {
    if (m_Launched && !m_Done) CheckForSurfaces(transform().Position(), transform().Forward());
}

float ShaftedProjectile::DamageAtSpeed(float speed) const {
    // A maximum damage speed of 0 or less would divide by zero: every strike counts as the fastest.
    const float t = m_MaxDamageSpeed > 0 ? 1.0f - speed / m_MaxDamageSpeed : 0.0f;
    return m_DamageCurve.Evaluate(t) * m_MaxDamage;
}

bool ShaftedProjectile::CheckForSurfaces(eng::Vector3 position, eng::Vector3 direction) {
    if (m_Done) return false;
    eng::RayHit hit;
    if (!eng::Physics::Raycast(position, direction, &hit, m_MaxDistance, m_Mask, eng::TriggerMode::Ignore) ||
        !hit.collider)
        return false;
    SurfaceManager::SpawnEffect(hit, SurfaceEffects::Stab, 1);
    eng::GameObject& struck = hit.collider->gameObject();
    eng::RigidBody* own = m_Rigidbody.get();
    if (IDamageable* target = FindDamageable(struck)) {
        // Speed has to be read before Stick, which zeroes the velocity. The damage is passed
        // negated, as a loss of health.
        const float speed = own ? eng::Vec::Magnitude(own->velocity) : 0.0f;
        HealthEventData data(-DamageAtSpeed(speed), DamageType::Stab, hit.point, direction, m_ImpactForce,
                             hit.normal, m_Launcher.get());
        target->TakeDamage(data);
    }
    const eng::Vector3 forward = transform().Forward();
    if (eng::RigidBody* body = hit.rigidbody())
        body->AddForceAtPosition(forward * m_ImpactForce, hit.point, eng::ForceKind::Impulse);
    SurfaceManager::SpawnEffect(hit, m_PenetrationEffect, 1);
    // Placed before Stick, so it is hung on its anchor already sunk in: by default 0.2 beyond the
    // hit point.
    transform().SetPosition(hit.point + forward * m_PenetrationOffset);
    m_OnImpact.Invoke();
    // The damage above may have destroyed what was struck; its parts live to the end of the frame.
    ImpactInfo info;
    info.Hitbox = struck.GetComponent<Tavrin::Hitbox>();
    Impact.Send(info);
    // Must be on again before Stick, which pairs it off against the struck collider.
    if (eng::Collider* collider = m_Collider.get()) collider->SetEnabled(true);
    // Without sticking the body is not stopped here and physics carries it on; the done flag below
    // still ends the ray casts.
    if (m_AllowSticking && m_Pickup) Stick(hit);
    m_Done = true;
    return true;
}

void ShaftedProjectile::Stick(const eng::RayHit& hit) {
    eng::GameObject& struck = hit.collider->gameObject();
    eng::RigidBody* body = hit.rigidbody();
    // Starts from the body's object when there is one, since that is what moves; the collider may
    // sit on a child. With no anchor the projectile keeps its present parent.
    eng::GameObject* anchor = Anchor(body ? &body->gameObject() : &struck);
    if (anchor) gameObject().SetParent(anchor, true);
    OnSurfacePenetrated();
    // The tip now lies inside the struck collider, and contact between the two would push them
    // apart.
    if (eng::Collider* collider = m_Collider.get()) eng::Physics::IgnoreCollision(*collider, *hit.collider);
}

void ShaftedProjectile::OnSurfacePenetrated() {
    if (eng::RigidBody* body = m_Rigidbody.get()) {
        body->velocity = eng::Vector3(0);
        body->angularVelocity = eng::Vector3(0);
        // From here physics no longer moves the body, so it follows its parent instead of falling
        // off.
        body->isKinematic = true;
    }
    if (eng::TrailRenderer* trail = m_Trail.get()) trail->emitting = false;
    if (m_PlayTwangAnimation) {
        m_TwangSettings.Audio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), 1);
        if (eng::GameObject* pivot = m_Pivot.get()) {
            // A duration of 0 or less plays the sound but leaves the model still.
            m_Twanging = m_TwangSettings.Duration > 0;
            m_TwangStart = eng::Time::Now();
            // Drawn once per strike, these set the direction and strength of the quiver on both
            // axes for its whole length.
            m_TwangTilt = {eng::Random::Range(-1.0f, 1.0f), eng::Random::Range(-1.0f, 1.0f)};
            // Each frame's pose is built from this rest pose, so errors do not add up and the end
            // can restore it exactly.
            m_PivotRestPosition = pivot->transform().LocalPosition();
            m_PivotRestRotation = pivot->transform().LocalRotation();
        }
    }
    if (m_EnablePickupOnImpact)
        if (ItemPickup* pickup = m_Pickup.get()) pickup->EnablePickup(true);
}

void ShaftedProjectile::OnUpdate() {
    if (m_Twanging) StepTwang();
}

void ShaftedProjectile::StepTwang() {
    eng::GameObject* pivot = m_Pivot.get();
    const float t = eng::Time::Now() - m_TwangStart;
    if (!pivot || t >= m_TwangSettings.Duration) {
        m_Twanging = false;
        if (pivot) {
            pivot->transform().SetLocalPosition(m_PivotRestPosition);
            pivot->transform().SetLocalRotation(m_PivotRestRotation);
        }
        return;
    }
    // The swing shrinks to nothing over the twang's time, about the pivot point in the projectile's space.
    const float range = m_TwangSettings.Range * (1.0f - t / m_TwangSettings.Duration);
    // With a Range of 10 and a Duration of 0.5, the swing at 0.25 s stays within 5 either way.
    const float swing = range * std::sin(t * kQuiverRate);
    // m_RandomRotation adds a steady lean under the swing, both scaled by the same random tilt: a
    // lean of 3, a swing of 4 and a tilt of 0.5 give 3.5. Z stays 0, so the shaft does not roll.
    const eng::Vector3 tilt(m_RandomRotation.x * m_TwangTilt.x + swing * m_TwangTilt.x,
                            m_RandomRotation.y * m_TwangTilt.y + swing * m_TwangTilt.y, 0);
    const eng::Quaternion turn = eng::Quat::Euler(tilt);
    const eng::Vector3 about = m_TwangSettings.MovementPivot;
    pivot->transform().SetLocalRotation(turn * m_PivotRestRotation);
    // Turning the offset from the pivot point, then adding the point back, keeps that point still
    // while the rest swings round it.
    pivot->transform().SetLocalPosition(about + turn * (m_PivotRestPosition - about));
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::ShaftedProjectile, "Tavrin::ShaftedProjectile");
