#pragma once
#include <memory>

#include "game/items/ItemProperty.h"
#include "game/weapons/GunSettings.h"
#include "game/weapons/ProjectileBasedWeapon.h"

namespace Tavrin {

// A hit-scan gun: each shot is one or more rays from the screen centre with movement-dependent
// spread; what they strike takes damage and a push that fall off with distance, and shows the
// bullet-hit effect of its surface. The selected fire mode lives in the item's "FireMode" property.
class Gun : public ProjectileBasedWeapon {
public:
    static void Describe(eng::TypeBuilder<Gun>& d);

    Gun() = default;
    Gun(const Gun& other);

    void Wield(const std::shared_ptr<SaveableItem>& item) override;
    bool ChangeFireMode() override;
    void OnAimStart() override;
    void OnUseEnd() override;
    bool Shoot(eng::Camera* camera) override;

    const eng::Vector3* LastShotEnd() const override { return &LastRayEnd; }
    void SelectFireMode(FireMode mode);
    // One ray of a shot; answers what it struck (the empty record for a miss).
    eng::RayHit DoHitscan(eng::Camera* camera);
    // The spread of the next ray in degrees, from use and movement.
    float CurrentSpread();

    GunSettings::Shooting m_Shooting;
    float m_NextTimeCanChangeMode = -1;
    std::shared_ptr<ItemProperty::Value> m_FireModes;
    // Where the last ray ended: the hit point, or the far end of the ray for a miss.
    eng::Vector3 LastRayEnd{0};
};

}  // namespace Tavrin
