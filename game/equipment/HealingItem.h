#pragma once
#include <vector>

#include "game/core/DelayedSound.h"
#include "game/equipment/EquipmentItem.h"
#include "game/player/DelayedCameraForce.h"

namespace Tavrin {

struct HealingSettings {
    float UseAnimSpeed = 1;
    float GiveHealthDelay = 1;
    float MinHealingAmount = 25;
    float MaxHealingAmount = 25;
    static void Describe(eng::TypeBuilder<HealingSettings>& d);
};

// Taking it out plays the healing sequence: the health lands after the give delay (scaled by the
// animation speed), and the healing ends when the whole delay has passed.
class HealingItem : public EquipmentItem {
public:
    static void Describe(eng::TypeBuilder<HealingItem>& d);

    HealingItem() = default;
    HealingItem(const HealingItem& other);

    void Wield(const std::shared_ptr<SaveableItem>& item) override;
    void Unwield() override {}
    bool IsHealing() const { return m_IsHealing; }

    void OnUpdate() override;

    HealingSettings m_HealingSettings;
    std::vector<DelayedCameraForce> m_HealingCameraForces;
    std::vector<DelayedSound> m_HealingAudio;

private:
    enum class Step { Idle, WaitingToHeal, WaitingToEnd };

    bool m_IsHealing = false;
    Step m_Step = Step::Idle;
    float m_StepTime = 0;
    float m_EndDelay = 0;
};

}  // namespace Tavrin
