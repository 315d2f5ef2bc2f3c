/*
 * Writes a colour's red, green and blue bytes as hexadecimal text.
 */
#include "game/core/ColorUtils.h"

namespace Tavrin {

std::string ColorUtils::ColorToHex(eng::Color32 color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (unsigned char c : {color.r, color.g, color.b}) {
        // High half first: 200 is 12 * 16 + 8, giving "C8".
        out += kDigits[c >> 4];
        out += kDigits[c & 0xF];
    }
    return out;
}

}  // namespace Tavrin
