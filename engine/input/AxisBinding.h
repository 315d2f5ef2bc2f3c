#pragma once
#include <vector>

#include "engine/input/GamepadAxis.h"
#include "engine/input/KeyCode.h"

namespace eng {

// One source of a named axis. Key sources move towards -1, 0 or 1 at `sensitivity` units per second
// and fall back to 0 at `gravity` units per second (either 0 or less: at once); mouse sources are this
// frame's motion times `sensitivity`; gamepad sources are the stick outside its dead zone, rescaled to
// 0..1, times `sensitivity`.
struct AxisBinding {
    enum class Source { Keys, Mouse, Gamepad };
    enum class MouseAxis { X = 0, Y, Wheel };

    Source source = Source::Keys;
    std::vector<KeyCode> positive, negative;
    MouseAxis mouseAxis = MouseAxis::X;
    GamepadAxis gamepadAxis = GamepadAxis::LeftX;
    float sensitivity = 3;
    float gravity = 3;
    float dead = 0.001f;
    bool snap = false;  // reversing direction starts from 0
    bool invert = false;
};

}  // namespace eng
