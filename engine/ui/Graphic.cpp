/*
 * Fades a graphic's renderer colour over time and multiplies it with the authored colour for
 * drawing. CrossFadeColor stores the start, end and length of a fade and registers with UiSystem,
 * and TickFade then advances it. A fade duration of 0 means no fade runs, so both the immediate
 * setter and the end of a fade reset it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void Graphic::Describe(TypeBuilder<Graphic>& d) {
    d.Field("color", &Graphic::color);
    d.Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::SetRendererColor(Color c) {
    m_RendererColor = c;
    m_FadeDuration = 0;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    if (!useAlpha) target.a = m_RendererColor.a;
    if (duration <= 0 || !Engine::Current()) {
        SetRendererColor(target);
        return;
    }
    // Starts from the colour shown now, so a fade that interrupts another does not jump.
    m_FadeFrom = m_RendererColor;
    m_FadeTo = target;
    m_FadeDuration = duration;
    m_FadeElapsed = 0;
    m_FadeUnscaled = ignoreTimeScale;
    Engine::Get().GetSubsystem<UiSystem>().TrackFade(*this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // Builds on the running fade's end colour, so its tint change still completes when this fade
    // replaces it.
    Color c = IsFading() ? m_FadeTo : m_RendererColor;
    c.a = alpha;
    CrossFadeColor(c, duration, ignoreTimeScale, true);
}

void Graphic::TickFade(float scaledDelta, float unscaledDelta) {
    if (!IsFading()) return;
    m_FadeElapsed += m_FadeUnscaled ? unscaledDelta : scaledDelta;
    const float t = Mathf::Clamp01(m_FadeElapsed / m_FadeDuration);
    const Color& a = m_FadeFrom;
    const Color& b = m_FadeTo;
    m_RendererColor = {Mathf::Lerp(a.r, b.r, t), Mathf::Lerp(a.g, b.g, t), Mathf::Lerp(a.b, b.b, t),
                       Mathf::Lerp(a.a, b.a, t)};
    if (t >= 1) {
        m_RendererColor = b;
        m_FadeDuration = 0;
    }
}

Color Graphic::DrawColor() const {
    return TintColor(color, m_RendererColor);
}

UiRect* Graphic::GetRect() const {
    return HasOwner() ? gameObject().GetComponent<UiRect>() : nullptr;
}

}  // namespace eng
