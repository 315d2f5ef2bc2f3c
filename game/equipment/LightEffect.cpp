/*
 * Each frame computes one intensity, range and colour from the base settings, adds the pulse and
 * the noise, scales the intensity by a fade weight and writes the result to the lights collected
 * at creation. Play and Stop only set flags, the timer and the weight; OnUpdate acts on them, so a
 * change shows at the next update. The lights go on in the first update that finds the effect
 * playing and go off when a fade-out reaches zero. A pulse that plays once ends the effect by
 * itself.
 */
#include "game/equipment/LightEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"

namespace Tavrin {

void PulseSettings::Describe(eng::TypeBuilder<PulseSettings>& d) {
    d.Field("Enabled", &PulseSettings::Enabled);
    d.Field("Mode", &PulseSettings::Mode);
    d.Field("Duration", &PulseSettings::Duration);
    d.Field("Color", &PulseSettings::Color);
    d.Field("IntensityAmplitude", &PulseSettings::IntensityAmplitude);
    d.Field("RangeAmplitude", &PulseSettings::RangeAmplitude);
    d.Field("ColorWeight", &PulseSettings::ColorWeight);
}

void NoiseSettings::Describe(eng::TypeBuilder<NoiseSettings>& d) {
    d.Field("Enabled", &NoiseSettings::Enabled);
    d.Field("Intensity", &NoiseSettings::Intensity);
    d.Field("Speed", &NoiseSettings::Speed);
}

void LightEffect::Describe(eng::TypeBuilder<LightEffect>& d) {
    d.Field("IntensityMultiplier", &LightEffect::IntensityMultiplier);
    d.Field("m_PlayOnAwake", &LightEffect::m_PlayOnAwake);
    d.Field("m_Intensity", &LightEffect::m_Intensity);
    d.Field("m_Range", &LightEffect::m_Range);
    d.Field("m_Color", &LightEffect::m_Color);
    d.Field("m_FadeInTime", &LightEffect::m_FadeInTime);
    d.Field("m_FadeOutTime", &LightEffect::m_FadeOutTime);
    d.Field("m_Pulse", &LightEffect::m_Pulse);
    d.Field("m_Noise", &LightEffect::m_Noise);
    // The empty setters make IsPlaying and Weight read-only through the type description; Play and
    // Stop change them.
    d.Property<bool>(
        "IsPlaying", [](const LightEffect& l) { return l.IsPlaying(); }, [](LightEffect&, bool) {});
    d.Property<float>(
        "Weight", [](const LightEffect& l) { return l.Weight(); }, [](LightEffect&, float) {});
}

// Only the settings are copied. Fade and pulse state start at their defaults, and the copy holds
// no lights until its own OnCreate runs.
LightEffect::LightEffect(const LightEffect& other)
    : eng::Component(other),
      IntensityMultiplier(other.IntensityMultiplier),
      m_PlayOnAwake(other.m_PlayOnAwake),
      m_Intensity(other.m_Intensity),
      m_Range(other.m_Range),
      m_Color(other.m_Color),
      m_FadeInTime(other.m_FadeInTime),
      m_FadeOutTime(other.m_FadeOutTime),
      m_Pulse(other.m_Pulse),
      m_Noise(other.m_Noise) {}

void LightEffect::OnCreate() {
    m_Lights.clear();
    for (eng::Light* light : gameObject().GetComponentsInChildren<eng::Light>(true))
        m_Lights.emplace_back(light);
    // Comes before a possible Play, so the lights start dark whatever state they were in.
    SwitchLights(false);
    // Replaces any value the description gave, so code that scales the effect has to set it after
    // creation.
    IntensityMultiplier = 1;
    if (m_PlayOnAwake && !m_IsPlaying) Play(true);
}

void LightEffect::Play(bool fadeIn) {
    if (m_IsPlaying) return;
    m_IsPlaying = true;
    m_PulseActive = true;
    m_FadingIn = fadeIn;
    m_FadingOut = false;
    // A new fade-in starts from 0 even when an earlier fade-out was only halfway down.
    m_Weight = fadeIn ? 0 : 1;
    m_PulseTimer = 0;
}

void LightEffect::Stop(bool fadeOut) {
    m_IsPlaying = false;
    m_FadingIn = false;
    m_FadingOut = fadeOut;
    m_PulseActive = false;
    // With a fade the weight stays where it is, and OnUpdate lowers it from there.
    if (!fadeOut) m_Weight = 0;
}

void LightEffect::SwitchLights(bool on) {
    m_LightsEnabled = on;
    for (const eng::Ref<eng::Light>& ref : m_Lights)
        if (eng::Light* light = ref.get()) {
            if (!on) light->intensity = 0;
            light->SetEnabled(on);
        }
}

// Blends the pseudo-random values of the whole numbers on either side of x. For x = 2.25, t is
// 0.25 and s is 0.0625 * 2.5 = 0.15625, so the result lies about 16% of the way from hash(2) to
// hash(3). The blend is flat at both ends, so the flicker has no visible corners.
float LightEffect::Noise(float x) {
    const auto hash = [](int i) {
        // Unsigned multiplication wraps on overflow, which this mixing relies on; in a signed type
        // it would be undefined.
        std::uint32_t h = static_cast<std::uint32_t>(i) * 374761393u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>(h & 0xffffu) / 65535.0f;
    };
    const float f = std::floor(x);
    const float t = x - f;
    const float s = t * t * (3 - 2 * t);
    const int i = static_cast<int>(f);
    return hash(i) + (hash(i + 1) - hash(i)) * s;
}

void LightEffect::OnUpdate() {
    const float dt = eng::Time::Delta();
    float intensity = m_Intensity;
    float range = m_Range;
    eng::Color color = m_Color;
    if (m_IsPlaying && m_Pulse.Enabled && m_PulseActive) {
        const float p = m_PulseTimer;
        // Goes 0, 1, 0 over one pulse: the sine's argument is -pi/2 at the start, pi/2 at half the
        // duration and 3pi/2 at the end. The lower bound on the duration avoids a division by
        // zero.
        const float w =
            (std::sin((p / std::max(m_Pulse.Duration, 0.001f) * 2 - 0.5f) * 3.14159265f) + 1) * 0.5f;
        const float k = w * m_Pulse.ColorWeight;
        color =
            eng::Color(color.r + (m_Pulse.Color.r - color.r) * k, color.g + (m_Pulse.Color.g - color.g) * k,
                       color.b + (m_Pulse.Color.b - color.b) * k, color.a + (m_Pulse.Color.a - color.a) * k);
        m_PulseTimer += dt;
        intensity += m_Intensity * w * m_Pulse.IntensityAmplitude;
        range += m_Range * w * m_Pulse.RangeAmplitude;
        if (m_PulseTimer > m_Pulse.Duration) {
            m_PulseTimer = 0;
            if (m_Pulse.Mode == PulseSettings::PlayMode::Once) m_PulseActive = false;
        }
    }
    // Only a finished one-time pulse gets here, since Stop clears m_IsPlaying as well. If a
    // fade-in is still running it completes first, because it is tested before the fade-out below.
    if (m_IsPlaying && !m_PulseActive) {
        m_IsPlaying = false;
        m_FadingOut = true;
    }
    if (m_LightsEnabled && m_Noise.Enabled) {
        const float n = Noise(eng::Time::Now() * m_Noise.Speed) * m_Noise.Intensity;
        intensity += m_Intensity * n;
        range += m_Range * n;
    }
    // A fade time of 0 (or less) is instant rather than a division by zero.
    if (m_FadingIn) {
        m_Weight = m_FadeInTime > 0 ? std::min(1.0f, m_Weight + dt / m_FadeInTime) : 1.0f;
        if (m_Weight >= 1) m_FadingIn = false;
    } else if (m_FadingOut) {
        m_Weight = m_FadeOutTime > 0 ? std::max(0.0f, m_Weight - dt / m_FadeOutTime) : 0.0f;
        if (m_Weight <= 0) {
            SwitchLights(false);
            m_FadingOut = false;
        }
    }
    // Comes before the write below, so the lights show this frame's values rather than the zero
    // intensity left by switching off.
    if (!m_LightsEnabled && m_IsPlaying) SwitchLights(true);
    if (m_LightsEnabled)
        for (const eng::Ref<eng::Light>& ref : m_Lights)
            if (eng::Light* light = ref.get()) {
                light->intensity = IntensityMultiplier * intensity * m_Weight;
                light->range = range;
                light->color = color;
            }
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::LightEffect, "Tavrin::LightEffect");
