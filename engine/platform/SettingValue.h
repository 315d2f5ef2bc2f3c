#pragma once
#include <string>
#include <variant>

namespace eng {

// One stored setting: the alternative held is the type the key was last written with.
using SettingValue = std::variant<int, float, std::string>;

static_assert(sizeof(int) == 4, "settings ints are 32-bit");

}  // namespace eng
