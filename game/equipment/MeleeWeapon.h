#pragma once
#include <vector>

#include "game/core/ItemSelection.h"
#include "game/equipment/EquipmentItem.h"
#include "game/equipment/MeleeHit.h"
#include "game/equipment/MeleeWeaponSettings.h"
#include "game/equipment/SwingData.h"

namespace Tavrin {

class IDamageable;

// A held close-combat weapon (the axe): each use picks a swing, plays it, and after the swing's
// cast delay sweeps a sphere along the view that hits one object.
class MeleeWeapon : public EquipmentItem {
public:
    static void Describe(eng::TypeBuilder<MeleeWeapon>& d);

    MeleeWeapon() = default;
    MeleeWeapon(const MeleeWeapon& other);

    bool TryUseOnce(eng::Camera* camera) override;
    bool TryUseContinuously(eng::Camera* camera) override;
    // Sweeps for `swing` at once; the damaged object or null.
    virtual IDamageable* SphereCast(eng::Camera* camera, const SwingData& swing);

    void OnStart() override;
    void OnUpdate() override;

    // The blow still waiting for its cast delay, if any.
    const MeleeHit& PendingHit() const { return m_PendingHit; }
    int LastSwing() const { return m_LastFreeSwing; }

    MeleeWeaponSettings m_MeleeWeaponSettings;
    ItemSelection::Method m_SwingSelection = ItemSelection::Method::RandomExcludeLast;
    std::vector<SwingData> m_Swings;
    int m_LastFreeSwing = 0;
    float m_NextResetSwingSelectionTime = 0;

private:
    MeleeHit MakeHit(eng::Camera* camera, const SwingData& swing) const;

    MeleeHit m_PendingHit;
};

}  // namespace Tavrin
