/*
 * Shapes tween progress with a chosen curve and looks curves up by name. EaseValue clamps its
 * input and evaluates one formula; EaseFromName normalises the text and searches a fixed table. A
 * new curve needs an enumerator, a case in the switch and a row in the table: without the case it
 * behaves as linear, and without the row it cannot be found by name.
 */
#include "engine/anim/Ease.h"

#include <cctype>
#include <cmath>
#include <string>

#include "engine/math/Math.h"

namespace eng {
namespace {
// Sets how far the Back curves overshoot: InBack dips to about -0.1 near t = 0.42 before it rises.
constexpr float kBack = 1.70158f;

// Four parabolas of the same steepness that meet at 1, each shifted to its own lowest point. At t
// = 0.5 the second applies: t becomes about -0.045, and 7.5625 * t * t + 0.75 gives about 0.766.
float BounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease ease, float t) {
    using Mathf::PI;
    // The formulas rely on this range: the Circ square roots would go negative outside it, and the
    // Expo cases test for exactly 0 and 1.
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float f = t - 1;
            return f * f * f + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            const float f = 2 * t - 2;
            return 0.5f * f * f * f + 1;
        }
        case Ease::InSine:
            return 1 - std::cos(t * PI / 2);
        case Ease::OutSine:
            return std::sin(t * PI / 2);
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(PI * t));
        case Ease::InExpo:
            // The power is still about 0.001 at t = 0, so the end point is returned exactly; the
            // other Expo cases do the same.
            return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt((2 - t) * t);
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1 - std::sqrt(1 - 4 * t * t))
                            : 0.5f * (std::sqrt(-(2 * t - 3) * (2 * t - 1)) + 1);
        case Ease::InBack:
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            const float f = t - 1;
            return f * f * ((kBack + 1) * f + kBack) + 1;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would shrink the overshoot too. The larger factor,
            // about 2.59, brings it back to roughly 0.1.
            const float s = kBack * 1.525f;
            if (t < 0.5f) {
                const float f = 2 * t;
                return 0.5f * f * f * ((s + 1) * f - s);
            }
            const float f = 2 * t - 2;
            return 0.5f * (f * f * ((s + 1) * f + s) + 2);
        }
        case Ease::OutBounce:
            return BounceOut(t);
        case Ease::Spring:
            // Overshoots and settles; exactly 1 at the end.
            return (std::sin(t * PI * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) *
                   (1 + 1.2f * (1 - t));
    }
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    std::string n;
    // The cast matters because tolower is undefined for negative char values.
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "easeOutExpo" becomes "outexpo". A bare "ease" is left as it is and matches no row.
    if (n.rfind("ease", 0) == 0 && n.size() > 4) n = n.substr(4);
    static const struct {
        const char* name;
        Ease ease;
    } kNames[] = {
        {"linear", Ease::Linear},         {"inquad", Ease::InQuad},       {"outquad", Ease::OutQuad},
        {"inoutquad", Ease::InOutQuad},   {"incubic", Ease::InCubic},     {"outcubic", Ease::OutCubic},
        {"inoutcubic", Ease::InOutCubic}, {"insine", Ease::InSine},       {"outsine", Ease::OutSine},
        {"inoutsine", Ease::InOutSine},   {"inexpo", Ease::InExpo},       {"outexpo", Ease::OutExpo},
        {"inoutexpo", Ease::InOutExpo},   {"incirc", Ease::InCirc},       {"outcirc", Ease::OutCirc},
        {"inoutcirc", Ease::InOutCirc},   {"inback", Ease::InBack},       {"outback", Ease::OutBack},
        {"inoutback", Ease::InOutBack},   {"outbounce", Ease::OutBounce}, {"spring", Ease::Spring},
    };
    for (const auto& e : kNames)
        if (n == e.name) return e.ease;
    return std::nullopt;
}

}  // namespace eng
