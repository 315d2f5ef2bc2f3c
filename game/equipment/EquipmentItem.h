#pragma once
#include <memory>

#include "game/core/AmmoInfo.h"
#include "game/core/Value.h"
#include "game/equipment/AmmoSettingsModule.h"
#include "game/equipment/AnimationSettings.h"
#include "game/equipment/AudioSettings.h"
#include "game/equipment/CameraSettings.h"
#include "game/equipment/FPEquipmentComponent.h"
#include "game/equipment/GeneralSettings.h"
#include "game/items/ItemProperty.h"

namespace eng {
template <class T>
class TypeBuilder;
class Camera;
class Animator;
}  // namespace eng

namespace Tavrin {

class SaveableItem;

// Base of every item the player holds in first person, on the root of the item's object: the
// operations the equipment manager calls with their neutral answers, the settings the player's
// input, vitals and interface read, and the magazine bookkeeping against the inventory.
class EquipmentItem : public FPEquipmentComponent {
public:
    static void Describe(eng::TypeBuilder<EquipmentItem>& d);

    EquipmentItem() = default;
    EquipmentItem(const EquipmentItem& other);

    virtual bool TryUseOnce(eng::Camera* camera);
    virtual bool TryUseContinuously(eng::Camera* camera);
    virtual bool TryStartReloading() { return false; }
    virtual bool IsDoneReloading() { return false; }
    virtual void OnReloadEnd() {}
    virtual bool CanAim() { return true; }
    virtual void OnAimStart();
    virtual void OnAimEnd();
    virtual bool ChangeFireMode() { return false; }
    virtual float GetTimeBetweenUses() { return m_UseThreshold; }
    virtual void OnUseStart() {}
    virtual void OnUseEnd() {}
    virtual void Wield(const std::shared_ptr<SaveableItem>& item);
    virtual void Unwield();

    void UpdateAmmoInfo();
    int TryGetMagazineSize() const;
    int GetAmmoCount();
    int GetAmmoFromInventory(int amount);
    int AddAmmoToInventory(int amount);

    float FieldOfView() const { return m_GeneralSettings.FieldOfView; }
    bool EnableAiming() const { return m_GeneralSettings.EnableAiming; }
    bool UseAimBlur() const { return m_GeneralSettings.UseAimBlur; }
    float WieldTime() const { return m_BaseAnimation.EquipTime; }
    float UnWieldtime() const { return m_BaseAnimation.UnequipTime; }
    bool NeedsAmmoToUse() const { return m_Ammo.NeedAmmoToUse; }
    const CameraHeadBob& AimCamHeadbob() const { return m_BaseCamera.AimCamHeadbob; }
    bool UseClickBuffer() const { return m_UseClickBuffer; }
    const std::shared_ptr<ItemProperty::Value>& AmmoProperty() const { return m_AmmoProperty; }

    Value<AmmoInfo> CurrentAmmoInfo;
    GeneralSettings m_GeneralSettings;
    AnimationSettings m_BaseAnimation;
    AudioSettings m_BaseAudio;
    CameraSettings m_BaseCamera;
    AmmoSettingsModule m_Ammo;
    float m_UseThreshold = 0.1f;
    float m_NextTimeCanUse = 0;
    // A refused use press is retried for a moment while the magazine holds rounds.
    bool m_UseClickBuffer = false;

protected:
    // The rig's state machine; null when the rig has none (every animation step is then skipped).
    eng::Animator* Animator() const;

    std::shared_ptr<ItemProperty::Value> m_AmmoProperty;
    int m_AmmoToAdd = 0;
};

}  // namespace Tavrin
