#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

template <class T>
class TypeBuilder;
class DrawList2D;
class UiRect;

// Something drawn on a canvas (images, texts). Its colour is `color` times the renderer colour
// (what state tints and cross-fades change), times the alpha of the canvas groups above it.
// raycastTarget makes it catch pointers.
class Graphic : public Component {
public:
    static void Describe(TypeBuilder<Graphic>& d);

    Graphic() = default;
    // Copies take the authored colour, not the tint or fade of the moment.
    Graphic(const Graphic& other)
        : Component(other), color(other.color), raycastTarget(other.raycastTarget) {}

    Color color = Color::White();
    bool raycastTarget = true;

    Color RendererColor() const { return m_RendererColor; }
    // Stops a running cross-fade.
    void SetRendererColor(Color c);
    // Fades the renderer colour to `target` (the alpha too only with useAlpha) over `duration`
    // seconds of game time, or of real time with ignoreTimeScale. A zero duration applies at once.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool IsFading() const { return m_FadeDuration > 0; }
    // Where a running fade ends (the current renderer colour when none runs).
    Color FadeTarget() const { return IsFading() ? m_FadeTo : m_RendererColor; }
    void TickFade(float scaledDelta, float unscaledDelta);

    // The colour quads get, before the canvas-group alpha.
    Color DrawColor() const;
    UiRect* GetRect() const;

    // Appends this graphic's quads for its rect geometry; `alpha` is the canvas groups' product.
    virtual void Populate(DrawList2D& out, const UiGeometry& geometry, float alpha) const = 0;
    // Size its content wants (layout); negative when it has no opinion.
    virtual Vector2 PreferredSize(float /*availableWidth*/) const { return {-1, -1}; }

private:
    Color m_RendererColor = Color::White();
    Color m_FadeFrom, m_FadeTo;
    float m_FadeDuration = 0, m_FadeElapsed = 0;
    bool m_FadeUnscaled = false;
};

// Component-wise product (tints).
inline Color TintColor(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace eng
