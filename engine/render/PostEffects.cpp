/*
 * Holds the strengths of the aim blur and the hurt tint. The static calls forward to the current
 * engine's instance, the setters record what is wanted, and Animate moves m_State along by the
 * time step; SceneLoaded clears both effects.
 */
#include "engine/render/PostEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

void PostEffects::UseAimBlur(bool on) {
    if (Engine* e = Engine::Current()) e->GetSubsystem<PostEffects>().SetAimBlur(on);
}

void PostEffects::ShowDamage(float amount, float fadePerSecond) {
    if (Engine* e = Engine::Current()) e->GetSubsystem<PostEffects>().SetDamage(amount, fadePerSecond);
}

void PostEffects::SetDamage(float amount, float fadePerSecond) {
    if (!std::isfinite(amount)) return;
    m_State.damage = std::max(m_State.damage, Mathf::Clamp01(amount));
    // The newest rate replaces the old one even when the tint itself stays at its higher value.
    m_DamageFade = std::isfinite(fadePerSecond) ? std::max(0.0f, fadePerSecond) : 0.8f;
}

void PostEffects::Animate(float dt) {
    // The negated test turns away NaN as well as zero and negative steps.
    if (!(dt > 0)) return;
    const float step = dt / kAimBlurFade;
    m_State.aimBlur = Mathf::Clamp01(m_State.aimBlur + (m_AimBlurOn ? step : -step));
    m_State.damage = std::max(0.0f, m_State.damage - m_DamageFade * dt);
}

void PostEffects::SceneLoaded(Scene&) {
    // A new scene starts with a clear view; the held item asks again if it still aims.
    m_AimBlurOn = false;
    m_State.aimBlur = 0;
    m_State.damage = 0;
}

}  // namespace eng
