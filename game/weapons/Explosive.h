#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/SceneEvent.h"
#include "game/weapons/Projectile.h"

namespace eng {
template <class T>
class TypeBuilder;
class GameObject;
struct Collision;
}  // namespace eng

namespace Tavrin {

class Explosion;
class LingeringFire;

// A thrown or launched charge: goes off after its delay (or on its first impact), then sets off its
// explosion and its lingering fire where it lies and goes away.
class Explosive : public Projectile {
public:
    static void Describe(eng::TypeBuilder<Explosive>& d);

    Explosive() = default;
    Explosive(const Explosive& other);

    void Launch(LivingEntity* launcher) override;
    void OnUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

    bool m_DetonateOnImpact = false;
    float m_DetonationDelay = 1.5f;
    eng::Ref<eng::GameObject> m_ObjectToDisable;
    eng::Ref<Explosion> m_Explosion;
    eng::Ref<LingeringFire> m_LingeringFire;
    eng::SceneEvent<> m_OnExplosiveLaunched;
    eng::Ref<LivingEntity> m_Detonator;
    bool m_IsDetonating = false;
    // Game time when the fuse burns out; meaningful while the fuse runs.
    float DetonationTime() const { return m_DetonationTime; }

private:
    void StartDetonation(LivingEntity* detonator);
    void Detonate();

    bool m_FuseRunning = false;
    float m_DetonationTime = 0;
};

}  // namespace Tavrin
