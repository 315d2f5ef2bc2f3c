#pragma once
#include <string_view>

namespace eng {

// Analogue gamepad inputs. Sticks run -1..1 with y positive up; triggers run 0..1.
enum class GamepadAxis { LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int kGamepadAxisCount = 6;

// "left x", "left y", "right x", "right y", "left trigger", "right trigger"; -1 when unknown.
int GamepadAxisFromName(std::string_view name);

}  // namespace eng
