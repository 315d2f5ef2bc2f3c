#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace eng {

// Markup in interface texts: <color=#RRGGBB>..</color>, <color=#RRGGBBAA>, <color=red> (names and
// tags in any case, value optionally quoted), nested. <b>, <i> and <size=N> are accepted and have no
// effect. A tag that is unknown, malformed or not properly closed is shown as written.
class RichText {
public:
    struct Span {
        std::string text;
        std::optional<Color> color;  // none: the text's own colour
        friend bool operator==(const Span&, const Span&) = default;
    };

    static std::vector<Span> Parse(std::string_view markup);
    // The text without the markup that Parse honours.
    static std::string Plain(std::string_view markup);
    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace eng
