/*
 * Turns an axis name into its GamepadAxis number by exact, case-sensitive match; the table must
 * follow the enum's order.
 */
#include "engine/input/GamepadAxis.h"

namespace eng {

int GamepadAxisFromName(std::string_view name) {
    constexpr std::string_view kNames[] = {"left x",  "left y",       "right x",
                                           "right y", "left trigger", "right trigger"};
    for (int i = 0; i < kGamepadAxisCount; ++i)
        if (kNames[i] == name) return i;
    return -1;
}

}  // namespace eng
