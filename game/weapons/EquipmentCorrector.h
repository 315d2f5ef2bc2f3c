#pragma once
#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/AmmoInfo.h"
#include "game/equipment/FPEquipmentComponent.h"
#include "game/weapons/CartridgeCorrector.h"
#include "game/weapons/MovingPartsCorrector.h"

namespace eng {
template <class T>
class TypeBuilder;
class GameObject;
}  // namespace eng

namespace Tavrin {

class CartridgeObject;
class EquipmentItem;

// Keeps a held gun's visible rounds in step with its magazine (hidden, spent or fresh at the
// bullet bones) and moves its slide or bolt to the empty pose while it is empty. The bones are the
// rig's, or else the held model's own nodes named Bullet0, Bullet1, ...; the waits run on timers.
class EquipmentCorrector : public FPEquipmentComponent {
public:
    static void Describe(eng::TypeBuilder<EquipmentCorrector>& d);

    EquipmentCorrector() = default;
    EquipmentCorrector(const EquipmentCorrector& other);

    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    virtual void OnAmmoChanged(AmmoInfo info);
    virtual void OnReloadStart();

    // Rounds shown whole, for tests and the console.
    int VisibleRounds() const;

    CartridgeCorrector m_CartridgeCorrector;
    MovingPartsCorrector m_MovingPartsCorrector;
    std::vector<eng::Ref<CartridgeObject>> m_Cartridges;
    bool m_WeaponIsEmpty = false;

protected:
    EquipmentItem* Item() const;
    bool IsActiveItem();

private:
    enum class ReloadStage { None, Shortfall, Hide, Show };
    void Listen(bool add);
    void MakeCartridges();
    CartridgeObject* Cartridge(int index) const;
    int MagazineSize() const;
    AmmoInfo Ammo() const;
    void ChangeSpentCartridge();
    void StartCartridgeChange();
    void RunReloadStage();
    void ApplyEmptyPose();

    static constexpr int kPendingSpent = 8;
    std::array<float, kPendingSpent> m_SpentTimes{};
    int m_PendingSpent = 0;
    bool m_EmptyPending = false;
    float m_EmptyTime = 0;
    ReloadStage m_ReloadStage = ReloadStage::None;
    float m_ReloadStageTime = 0;
    int m_ReloadCount = 0;  // E: rounds the reload treats
    bool m_ReloadEnough = true;
    bool m_Listening = false;
    eng::Ref<EquipmentItem> m_Item;
};

}  // namespace Tavrin
