#pragma once
#include "engine/core/NamedEnum.h"

namespace eng {

// Where text or other content sits against its reference point or inside its rect: world text, the
// interface's texts and layout groups.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<std::string_view, TextAnchor> names[] = {
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
};

// Horizontal part of an anchor: 0 left, 0.5 centre, 1 right; vertical: 0 bottom, 0.5 middle, 1 top.
inline float AnchorX(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
inline float AnchorY(TextAnchor a) {
    return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace eng
