#pragma once
#include <array>

#include "game/weapons/CyllinderCorrector.h"
#include "game/weapons/EquipmentCorrector.h"

namespace Tavrin {

// A revolver's corrector: besides the rounds, it turns the cylinder a step per shot and sets it
// back on a reload. One turn runs at a time: a shot during a turn moves its target on.
class RevolverCyllinderCorrector : public EquipmentCorrector {
public:
    static void Describe(eng::TypeBuilder<RevolverCyllinderCorrector>& d);

    RevolverCyllinderCorrector() = default;
    RevolverCyllinderCorrector(const RevolverCyllinderCorrector& other);

    void OnStart() override;
    void OnLateUpdate() override;
    void OnAmmoChanged(AmmoInfo info) override;
    void OnReloadStart() override;

    CyllinderCorrector m_CyllinderCorrector;
    eng::Vector3 m_CyllinderRot{0};
    eng::Vector3 m_NewCyllinderRot{0};
    int m_LastAmmoAmount = 0;

private:
    static constexpr int kPendingSteps = 8;
    std::array<float, kPendingSteps> m_StepTimes{};
    int m_PendingSteps = 0;
    bool m_ResetPending = false;
    float m_ResetTime = 0;
    // The cylinder's pose as written last frame and the one it was written over.
    bool m_Written = false;
    eng::Vector3 m_WrittenEuler{0}, m_BaseEuler{0};
};

}  // namespace Tavrin
