#pragma once
#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"

namespace eng {

// What the screen effects driven by the game show this frame.
struct PostState {
    float aimBlur = 0;  // 0..1: how far the aim blur has faded in
    float damage = 0;   // 0..1: strength of the hurt tint
    Color damageColor{0.6f, 0.02f, 0.02f, 1};
};

// The screen effects game code switches: the blur of the view's edges while aiming down the sights,
// and the red tint of being hurt. Both ease on game time; the quality setting and the scene's
// render settings decide whether they are drawn at all.
class PostEffects : public Subsystem {
public:
    static constexpr float kAimBlurFade = 0.15f;  // seconds to fade fully in or out

    // In the current engine; nothing happens without one.
    static void UseAimBlur(bool on);
    // The tint jumps to `amount` (0..1, never lower than it is) and fades out at `fadePerSecond`.
    static void ShowDamage(float amount, float fadePerSecond = 0.8f);

    void SetAimBlur(bool on) { m_AimBlurOn = on; }
    bool AimBlurOn() const { return m_AimBlurOn; }
    void SetDamage(float amount, float fadePerSecond);
    void SetDamageColor(Color c) { m_State.damageColor = c; }
    const PostState& State() const { return m_State; }

    void Animate(float dt) override;
    void SceneLoaded(Scene& scene) override;

private:
    bool m_AimBlurOn = false;
    float m_DamageFade = 0.8f;
    PostState m_State;
};

}  // namespace eng
