#pragma once
#include <optional>
#include <string_view>

namespace eng {

// Easing curves for tweens: progress 0..1 in, eased progress out (0 at 0, 1 at 1; some overshoot between).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    Spring,
};

float EaseValue(Ease ease, float t);
// "outExpo", "OutExpo", "easeOutExpo" and "linear" style names; nothing for unknown names.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace eng
