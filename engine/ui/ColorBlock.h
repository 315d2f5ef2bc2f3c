#pragma once
#include "engine/math/Math.h"

namespace eng {

template <class T>
class TypeBuilder;

// Tints of a selectable's graphic in each state.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    static void Describe(TypeBuilder<ColorBlock>& d);
};

}  // namespace eng
