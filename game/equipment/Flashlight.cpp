/*
 * A use press flips the light's state at once, with its sound and animation, while the beam
 * follows later. TryUseOnce records the new state and the time the beam is due, and OnUpdate
 * applies that state to the light effect once the time has come. SwitchDuration sets both this
 * delay and the time between two uses.
 */
#include "game/equipment/Flashlight.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/equipment/LightEffect.h"

namespace Tavrin {

void FlashlightSettings::Describe(eng::TypeBuilder<FlashlightSettings>& d) {
    d.Field("Light", &FlashlightSettings::Light);
    d.Field("LightFadeIn", &FlashlightSettings::LightFadeIn);
    d.Field("SwitchDuration", &FlashlightSettings::SwitchDuration);
    d.Field("AnimSwitchSpeed", &FlashlightSettings::AnimSwitchSpeed);
}

void FlashlightAudioSettings::Describe(eng::TypeBuilder<FlashlightAudioSettings>& d) {
    d.Field("SwitchOnClip", &FlashlightAudioSettings::SwitchOnClip);
    d.Field("SwitchOffClip", &FlashlightAudioSettings::SwitchOffClip);
}

void Flashlight::Describe(eng::TypeBuilder<Flashlight>& d) {
    d.Inherit<EquipmentItem>();
    d.Field("m_FlashlightSettings", &Flashlight::m_FlashlightSettings);
    d.Field("m_FlashlightAudio", &Flashlight::m_FlashlightAudio);
    // The setter does nothing: the state can be read through the registry but is changed only by a
    // use.
    d.Property<bool>(
        "SwitchedOn", [](const Flashlight& f) { return f.SwitchedOn(); }, [](Flashlight&, bool) {});
}

// A copy takes the settings but starts switched off, with no switch pending.
Flashlight::Flashlight(const Flashlight& other)
    : EquipmentItem(other),
      m_FlashlightSettings(other.m_FlashlightSettings),
      m_FlashlightAudio(other.m_FlashlightAudio) {}

void Flashlight::OnStart() {
    if (eng::Animator* animator = Animator())
        animator->SetFloat("Use Speed", m_FlashlightSettings.AnimSwitchSpeed);
    // The gap between uses comes from the switch duration, so a press is refused while the
    // previous switch is still waiting for its time.
    m_UseThreshold = m_FlashlightSettings.SwitchDuration;
}

bool Flashlight::TryUseOnce(eng::Camera*) {
    const float now = eng::Time::Now();
    if (m_NextTimeCanUse > now) return false;
    m_NextTimeCanUse = now + m_UseThreshold;
    // The clip is chosen before the state flips below: a light that is off still reads false here
    // and plays the switch-on clip.
    if (EquipmentHandler* handler = Handler())
        handler->PlayDelayedSound(m_LastSwitchState ? m_FlashlightAudio.SwitchOffClip
                                                    : m_FlashlightAudio.SwitchOnClip);
    if (eng::Animator* animator = Animator()) animator->SetTrigger("Use");
    m_LastSwitchState = !m_LastSwitchState;
    // Without a light effect the state, sound and animation still change, but there is no beam to
    // schedule. A press at 10 s with a duration of 0.5 changes the beam in the first update at
    // 10.5 s or later.
    if (m_FlashlightSettings.Light.get()) {
        m_SwitchPending = true;
        m_SwitchTime = now + m_FlashlightSettings.SwitchDuration;
    }
    return true;
}

void Flashlight::OnUpdate() {
    if (!m_SwitchPending || eng::Time::Now() < m_SwitchTime) return;
    m_SwitchPending = false;
    LightEffect* light = m_FlashlightSettings.Light.get();
    // The reference is checked again because the effect may have gone since the press.
    if (!light) return;
    if (m_LastSwitchState)
        light->Play(m_FlashlightSettings.LightFadeIn);
    else
        light->Stop(m_FlashlightSettings.LightFadeIn);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::Flashlight, "Tavrin::Flashlight");
