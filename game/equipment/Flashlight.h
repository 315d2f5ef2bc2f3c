/*
 * Declares a held light whose state changes on the press and whose beam catches up in a later
 * update, with its settings and sounds.
 */
#pragma once
#include "engine/core/Ref.h"
#include "game/core/DelayedSound.h"
#include "game/equipment/EquipmentItem.h"

namespace Tavrin {

class LightEffect;

struct FlashlightSettings {
    eng::Ref<LightEffect> Light;
    bool LightFadeIn = true;  // for switching on and off alike
    // Seconds from a press to the change of the beam, and also the shortest time between two
    // presses.
    float SwitchDuration = 0.5f;
    // Passed to the animator as "Use Speed"; it does not shorten SwitchDuration.
    float AnimSwitchSpeed = 1;
    static void Describe(eng::TypeBuilder<FlashlightSettings>& d);
};

struct FlashlightAudioSettings {
    DelayedSound SwitchOnClip;
    DelayedSound SwitchOffClip;
    static void Describe(eng::TypeBuilder<FlashlightAudioSettings>& d);
};

// A held light: each use press switches the beam after the switch duration.
class Flashlight : public EquipmentItem {
public:
    static void Describe(eng::TypeBuilder<Flashlight>& d);

    Flashlight() = default;
    Flashlight(const Flashlight& other);

    bool TryUseOnce(eng::Camera* camera) override;
    // The state last asked for, which runs ahead of the beam while a switch is pending.
    bool SwitchedOn() const { return m_LastSwitchState; }

    void OnStart() override;
    void OnUpdate() override;

    FlashlightSettings m_FlashlightSettings;
    FlashlightAudioSettings m_FlashlightAudio;

private:
    bool m_LastSwitchState = false;
    bool m_SwitchPending = false;
    // Game time at which OnUpdate applies the state; it has meaning only while m_SwitchPending is
    // true.
    float m_SwitchTime = 0;
};

}  // namespace Tavrin
