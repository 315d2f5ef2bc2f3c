#pragma once
#include <string>

#include "engine/math/Math.h"

namespace Tavrin {

class ColorUtils {
public:
    // "#RRGGBB" in upper-case hexadecimal; alpha is not written.
    static std::string ColorToHex(eng::Color32 color);
};

}  // namespace Tavrin
