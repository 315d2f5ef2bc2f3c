/*
 * Runs one healing from the moment the item is taken into the hands. Wield starts the animation,
 * sounds and camera forces and sets the first wait; OnUpdate then gives the health, waits out the
 * rest and returns to idle. The last step stops the player's Healing activity, and HealsManager
 * reacts to that by using up the item and bringing back the previous one.
 */
#include "game/equipment/HealingItem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/player/HealthEventData.h"

namespace Tavrin {

void HealingSettings::Describe(eng::TypeBuilder<HealingSettings>& d) {
    d.Field("UseAnimSpeed", &HealingSettings::UseAnimSpeed);
    d.Field("GiveHealthDelay", &HealingSettings::GiveHealthDelay);
    d.Field("MinHealingAmount", &HealingSettings::MinHealingAmount);
    d.Field("MaxHealingAmount", &HealingSettings::MaxHealingAmount);
}

void HealingItem::Describe(eng::TypeBuilder<HealingItem>& d) {
    d.Inherit<EquipmentItem>();
    d.Field("m_HealingSettings", &HealingItem::m_HealingSettings);
    d.Field("m_HealingCameraForces", &HealingItem::m_HealingCameraForces);
    d.Field("m_HealingAudio", &HealingItem::m_HealingAudio);
    d.Property<bool>(
        "IsHealing", [](const HealingItem& h) { return h.IsHealing(); }, [](HealingItem&, bool) {});
}

// Copies the settings only, so a copy made from an item in mid-healing starts idle.
HealingItem::HealingItem(const HealingItem& other)
    : EquipmentItem(other),
      m_HealingSettings(other.m_HealingSettings),
      m_HealingCameraForces(other.m_HealingCameraForces),
      m_HealingAudio(other.m_HealingAudio) {}

void HealingItem::Wield(const std::shared_ptr<SaveableItem>&) {
    // A second call during a healing is ignored; otherwise it would restart the wait and put off
    // the health.
    if (m_IsHealing) return;
    m_IsHealing = true;
    float speed = m_HealingSettings.UseAnimSpeed;
    // A speed of 0 would make the wait endless and leave the player healing for good.
    if (speed <= 0) {
        eng::Log::Warning("HealingItem '{}': UseAnimSpeed {} is not positive; 1 is used", gameObject().Name(),
                          speed);
        speed = 1;
    }
    // This only warns. The sequence still has to run, because its last step is what stops the
    // player's Healing.
    if (m_HealingSettings.MaxHealingAmount <= 0)
        eng::Log::Warning("HealingItem '{}': heals nothing (amount {})", gameObject().Name(),
                          m_HealingSettings.MaxHealingAmount);
    eng::Animator* animator = Animator();
    if (animator) {
        animator->SetFloat("Use Speed", speed);
        animator->SetTrigger("Use");
    }
    // The give delay is split in two: a delay of 1 at speed 2 gives the health after 0.5 s and
    // ends 0.5 s later. At speed 0.5 the health comes after 2 s and the rest is -1, so the healing
    // ends in that same update.
    const float t1 = m_HealingSettings.GiveHealthDelay / speed;
    m_EndDelay = m_HealingSettings.GiveHealthDelay - t1;
    if (EquipmentHandler* handler = Handler()) {
        handler->PlayCameraForces(m_HealingCameraForces);
        handler->PlaySounds(m_HealingAudio);
    }
    if (animator) animator->SetTrigger("Use");
    m_Step = Step::WaitingToHeal;
    m_StepTime = eng::Time::Now() + t1;
}

void HealingItem::OnUpdate() {
    if (m_Step == Step::Idle || eng::Time::Now() < m_StepTime) return;
    Tavrin::Player* player = Player();
    if (m_Step == Step::WaitingToHeal) {
        const float amount =
            eng::Random::Range(m_HealingSettings.MinHealingAmount, m_HealingSettings.MaxHealingAmount);
        // An amount of zero or less, or a missing player, skips the health but not the steps after
        // it.
        if (player && amount > 0) player->ChangeHealth.Try(HealthEventData(amount, nullptr));
        m_Step = Step::WaitingToEnd;
        m_StepTime = eng::Time::Now() + m_EndDelay;
        // With nothing left to wait for, control falls through and the healing ends in this same
        // update.
        if (m_EndDelay > 0) return;
    }
    // The step goes back to idle before ForceStop, so the sequence is already over for whatever
    // the stop listeners do.
    m_Step = Step::Idle;
    if (player) player->Healing.ForceStop();
    m_IsHealing = false;
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::HealingItem, "Tavrin::HealingItem");
