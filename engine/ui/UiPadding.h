#pragma once

namespace eng {

template <class T>
class TypeBuilder;

// Insets of a layout group's content from its rect's edges, canvas units.
struct UiPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
    static void Describe(TypeBuilder<UiPadding>& d);
};

}  // namespace eng
