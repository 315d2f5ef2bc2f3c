/*
 * Declares a light effect and its pulse and noise settings. The settings are plain values that the
 * update reads every frame, so changing them takes effect while the effect plays; the private
 * fields hold the progress of the fade and the pulse.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace eng {
class Light;
}

namespace Tavrin {

struct PulseSettings {
    enum class PlayMode : std::int32_t { Once = 0, Loop = 1 };
    bool Enabled = false;
    PlayMode Mode = PlayMode::Once;
    // Length of one full rise and fall.
    float Duration = 1;
    eng::Color Color{1, 1, 1, 1};
    // A share of the base value, not an absolute amount: with m_Intensity 2 and amplitude 0.5 the
    // peak is 2 + 2 * 0.5 = 3.
    float IntensityAmplitude = 0;
    float RangeAmplitude = 0;
    // How far the colour moves towards Color at the peak: 0 leaves it alone, 1 reaches it.
    float ColorWeight = 0;
    static void Describe(eng::TypeBuilder<PulseSettings>& d);
};

struct NoiseSettings {
    bool Enabled = false;
    float Intensity = 0.05f;
    float Speed = 1;
    static void Describe(eng::TypeBuilder<NoiseSettings>& d);
};

// Drives the lights under its object: fade in and out, an optional pulse and flicker.
class LightEffect : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<LightEffect>& d);

    LightEffect() = default;
    LightEffect(const LightEffect& other);

    void Play(bool fadeIn);
    void Stop(bool fadeOut);
    bool IsPlaying() const { return m_IsPlaying; }
    float Weight() const { return m_Weight; }
    bool LightsEnabled() const { return m_LightsEnabled; }

    void OnCreate() override;
    void OnUpdate() override;

    float IntensityMultiplier = 1;
    bool m_PlayOnAwake = false;
    float m_Intensity = 1;
    float m_Range = 1;
    eng::Color m_Color{1, 0.9215686f, 0.0156863f, 1};
    float m_FadeInTime = 0.5f;
    float m_FadeOutTime = 0.5f;
    PulseSettings m_Pulse;
    NoiseSettings m_Noise;

private:
    void SwitchLights(bool on);
    // A smooth flicker in [0, 1] (value noise; only its look matters).
    static float Noise(float x);

    bool m_IsPlaying = false;
    bool m_LightsEnabled = false;
    // Fade progress from 0 to 1; it scales the intensity but not the range.
    float m_Weight = 0;
    bool m_FadingIn = false;
    bool m_FadingOut = false;
    std::vector<eng::Ref<eng::Light>> m_Lights;
    bool m_PulseActive = false;
    float m_PulseTimer = 0;
};

}  // namespace Tavrin
