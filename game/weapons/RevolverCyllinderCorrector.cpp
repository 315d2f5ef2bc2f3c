/*
 * Turns a revolver's cylinder bone after each drop in the magazine count and returns it to zero
 * after a reload starts. Ammo and reload events just note times; OnLateUpdate moves the target
 * angle when those times come, eases the current angle towards it and writes the result over the
 * bone's pose. OnStart has to find the bone and seed the ammo count first.
 */
#include "game/weapons/RevolverCyllinderCorrector.h"

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/equipment/EquipmentItem.h"

namespace Tavrin {

void CyllinderCorrector::Describe(eng::TypeBuilder<CyllinderCorrector>& d) {
    d.Field("CyllinderBoneName", &CyllinderCorrector::CyllinderBoneName);
    d.Field("RotationPerShot", &CyllinderCorrector::RotationPerShot);
    d.Field("RotationDelay", &CyllinderCorrector::RotationDelay);
    d.Field("RotationSpeed", &CyllinderCorrector::RotationSpeed);
    d.Field("ReloadResetCyllinderDelay", &CyllinderCorrector::ReloadResetCyllinderDelay);
}

void RevolverCyllinderCorrector::Describe(eng::TypeBuilder<RevolverCyllinderCorrector>& d) {
    d.Inherit<EquipmentCorrector>();
    d.Field("m_CyllinderCorrector", &RevolverCyllinderCorrector::m_CyllinderCorrector);
    d.Field("m_CyllinderRot", &RevolverCyllinderCorrector::m_CyllinderRot);
    d.Field("m_NewCyllinderRot", &RevolverCyllinderCorrector::m_NewCyllinderRot);
    d.Field("m_LastAmmoAmount", &RevolverCyllinderCorrector::m_LastAmmoAmount);
}

// Copies the settings but drops the bone, which belongs to the source's rig; OnStart finds the
// copy's own. Angles and waiting turns start from their defaults.
RevolverCyllinderCorrector::RevolverCyllinderCorrector(const RevolverCyllinderCorrector& other)
    : EquipmentCorrector(other), m_CyllinderCorrector(other.m_CyllinderCorrector) {
    m_CyllinderCorrector.Cyllinder = nullptr;
}

void RevolverCyllinderCorrector::OnStart() {
    EquipmentCorrector::OnStart();
    EquipmentHandler* handler = Handler();
    const EquipmentSettings rig = handler ? handler->EquipSettings() : EquipmentSettings{};
    eng::GameObject* armature = rig.Armature ? rig.Armature.get() : &gameObject();
    const std::string& name = m_CyllinderCorrector.CyllinderBoneName;
    m_CyllinderCorrector.Cyllinder = name.empty() ? nullptr : armature->FindDeepChild(name);
    if (!m_CyllinderCorrector.Cyllinder)
        eng::Log::Warning("{}: no cylinder \"{}\" under {}; it does not turn", gameObject().Path(), name,
                          armature->Path());
    // Seeds the comparison in OnAmmoChanged: with 6 loaded, a first report of 5 counts as a shot
    // and a first report of 6 does not.
    m_LastAmmoAmount = Item() ? Item()->CurrentAmmoInfo.Get().CurrentInMagazine : 0;
}

void RevolverCyllinderCorrector::OnAmmoChanged(AmmoInfo info) {
    EquipmentCorrector::OnAmmoChanged(info);
    Tavrin::Player* player = Player();
    // A count that falls while the player reloads a different item is no shot from this one; it is
    // still recorded below, so the next comparison starts from the right number.
    const bool reloadingAnother = player && player->Reload.Active() && !IsActiveItem();
    // One report gives one turn however many rounds it drops, and a shot that finds the queue full
    // adds none.
    if (!reloadingAnother && info.CurrentInMagazine < m_LastAmmoAmount && m_PendingSteps < kPendingSteps)
        m_StepTimes[static_cast<size_t>(m_PendingSteps++)] =
            eng::Time::Now() + m_CyllinderCorrector.RotationDelay;
    m_LastAmmoAmount = info.CurrentInMagazine;
}

void RevolverCyllinderCorrector::OnReloadStart() {
    EquipmentCorrector::OnReloadStart();
    // Turns still waiting would undo the reset.
    m_PendingSteps = 0;
    m_ResetPending = true;
    m_ResetTime = eng::Time::Now() + m_CyllinderCorrector.ReloadResetCyllinderDelay;
}

void RevolverCyllinderCorrector::OnLateUpdate() {
    EquipmentCorrector::OnLateUpdate();
    const float now = eng::Time::Now();
    for (int i = 0; i < m_PendingSteps;) {
        if (m_StepTimes[static_cast<size_t>(i)] > now) {
            ++i;
            continue;
        }
        // The last waiting time fills the freed slot and i stays put, so the moved one is checked
        // too: with 1.0, 1.5, 1.2 at time 1.1, slot 0 becomes 1.2 and is looked at again.
        m_StepTimes[static_cast<size_t>(i)] = m_StepTimes[static_cast<size_t>(--m_PendingSteps)];
        m_NewCyllinderRot += m_CyllinderCorrector.RotationPerShot;
    }
    // Comes after the turns, so one falling due in the same frame is wiped as well. Setting both
    // angles makes the cylinder jump to zero instead of easing back.
    if (m_ResetPending && m_ResetTime <= now) {
        m_ResetPending = false;
        m_CyllinderRot = m_NewCyllinderRot = eng::Vector3(0);
    }
    const eng::Vector3 left = m_NewCyllinderRot - m_CyllinderRot;
    // Closer than 0.00001 the angle snaps to its target; easing by a fraction would keep creeping.
    // A speed of 10 and a frame of 0.02 s covers 0.2 of what is left, and the clamp stops a long
    // frame from overshooting.
    if (glm::dot(left, left) < 1e-10f)
        m_CyllinderRot = m_NewCyllinderRot;
    else
        m_CyllinderRot =
            glm::mix(m_CyllinderRot, m_NewCyllinderRot,
                     std::clamp(m_CyllinderCorrector.RotationSpeed * eng::Time::Delta(), 0.0f, 1.0f));
    eng::GameObject* cylinder = m_CyllinderCorrector.Cyllinder.get();
    // The angles above keep advancing while the item is not active; just the write to the bone is
    // skipped.
    if (!cylinder || !IsActiveItem()) return;
    eng::Transform& t = cylinder->transform();
    // A pose left as written was not animated since: the turn goes on the pose it was written over.
    if (!m_Written || t.LocalEulerAngles() != m_WrittenEuler) m_BaseEuler = t.LocalEulerAngles();
    t.SetLocalEulerAngles(m_BaseEuler + m_CyllinderRot);
    // Read back rather than kept from the sum, so next frame's comparison uses the form in which
    // the transform returns its angles.
    m_WrittenEuler = t.LocalEulerAngles();
    m_Written = true;
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::RevolverCyllinderCorrector, "Tavrin::RevolverCyllinderCorrector");
