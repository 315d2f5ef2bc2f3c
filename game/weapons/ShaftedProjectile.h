#pragma once
#include "engine/anim/KeyframeCurve.h"
#include "engine/anim/KeyframeCurveField.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/ui/SceneEvent.h"
#include "game/core/Message.h"
#include "game/weapons/ImpactInfo.h"
#include "game/weapons/Projectile.h"
#include "game/weapons/TwangSettings.h"
#include "game/world/SurfaceEffects.h"

namespace eng {
template <class T>
class TypeBuilder;
class AudioSource;
class Collider;
class GameObject;
class RigidBody;
class TrailRenderer;
}  // namespace eng

namespace Tavrin {

class ItemPickup;

// An arrow or bolt: looks ahead of itself every physics step, hurts what it meets by its speed,
// sinks in, sticks (riding along when what it struck moves) and can be picked up again.
class ShaftedProjectile : public Projectile {
public:
    static void Describe(eng::TypeBuilder<ShaftedProjectile>& d);

    ShaftedProjectile() = default;
    ShaftedProjectile(const ShaftedProjectile& other);

    void Launch(LivingEntity* launcher) override;
    // Looks `m_MaxDistance` ahead along `direction`; on a hit the projectile strikes there. Answers
    // whether it struck.
    bool CheckForSurfaces(eng::Vector3 position, eng::Vector3 direction);
    void OnLaunched();
    void OnSurfacePenetrated();
    // The damage of a strike at `speed`, from the damage curve.
    float DamageAtSpeed(float speed) const;

    void OnCreate() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;

    LivingEntity* Launcher() const { return m_Launcher.get(); }
    bool Done() const { return m_Done; }
    bool IsLaunched() const { return m_Launched; }

    Message<ImpactInfo> Impact;
    Message<> Launched;
    eng::LayerMask m_Mask = eng::kAllLayers;
    float m_MaxDistance = 2;
    eng::Ref<eng::TrailRenderer> m_Trail;
    bool m_AllowSticking = true;
    float m_MaxDamageSpeed = 50;
    float m_MaxDamage = 100;
    eng::KeyframeCurve m_DamageCurve{{{0, 1}, {0.8f, 0.5f}, {1, 0}}, eng::CurveInterpolation::Smooth};
    float m_ImpactForce = 15;
    float m_PenetrationOffset = 0.2f;
    eng::Vector2 m_RandomRotation{0};
    bool m_PlayTwangAnimation = false;
    eng::SceneEvent<> m_OnImpact;
    TwangSettings m_TwangSettings;
    eng::Ref<eng::AudioSource> m_AudioSource;
    SurfaceEffects m_PenetrationEffect = SurfaceEffects::Stab;
    bool m_EnablePickupOnImpact = true;
    eng::Ref<ItemPickup> m_Pickup;
    // What quivers when the projectile sticks (its "Model" child unless authored).
    eng::Ref<eng::GameObject> m_Pivot;

private:
    // Its own collider, body, pick-up and quivering model (a copy may be launched before it is created).
    void FindParts();
    void Stick(const eng::RayHit& hit);
    void StepTwang();

    eng::Ref<LivingEntity> m_Launcher;
    eng::Ref<eng::Collider> m_Collider;
    eng::Ref<eng::RigidBody> m_Rigidbody;
    bool m_Done = false;
    bool m_Launched = false;
    bool m_PartsFound = false;

    bool m_Twanging = false;
    float m_TwangStart = 0;
    eng::Vector2 m_TwangTilt{0};
    eng::Vector3 m_PivotRestPosition{0};
    eng::Quaternion m_PivotRestRotation{1, 0, 0, 0};
};

}  // namespace Tavrin
