#pragma once
#include "engine/core/Ref.h"
#include "game/equipment/EquipmentItem.h"
#include "game/equipment/GeneralUnarmedSettings.h"
#include "game/equipment/MeleeHit.h"
#include "game/equipment/PunchingModule.h"

namespace Tavrin {

class IDamageable;
class Player;

// The bare hands, held when nothing is equipped: raises and lowers the arms, keeps them in step
// with running, jumping and falling, and punches with a sphere swept along the view.
class Unarmed : public EquipmentItem {
public:
    static void Describe(eng::TypeBuilder<Unarmed>& d);

    Unarmed() = default;
    Unarmed(const Unarmed& other);
    ~Unarmed() override;

    // These replace the base: no wield animation, sounds, camera forces or ammunition.
    void Wield(const std::shared_ptr<SaveableItem>& item) override;
    void Unwield() override;
    bool TryUseOnce(eng::Camera* camera) override;
    // Sweeps for a punch at once; the damaged object or null.
    virtual IDamageable* SphereCast(eng::Camera* camera);

    void ChangeArmsVisibility(bool show);
    bool ArmsAreVisible() const { return m_ArmsAreVisible; }
    int LastPunchIndex() const { return m_LastPunchIndex; }
    const MeleeHit& PendingHit() const { return m_PendingHit; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    GeneralUnarmedSettings m_GeneralUnarmedSettings;
    PunchingModule m_PunchingSettings;
    float m_NextTimeToHideArms = 1;
    bool m_ArmsAreVisible = false;
    int m_LastPunchIndex = 0;

private:
    bool NothingEquipped();
    void Punch();
    MeleeHit MakeHit(eng::Camera* camera) const;
    void OnStartRunning();
    void OnStopRunning();
    void OnStartJumping();
    void OnStartFalling(bool grounded);
    void Unsubscribe();

    MeleeHit m_PendingHit;
    eng::Ref<Tavrin::Player> m_Subscribed;
};

}  // namespace Tavrin
