#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiEnums.h"

namespace eng {

class Font;

// Places the glyphs of a (rich) text inside a rect: word wrapping, lines dropped when they do not
// fit the height (the first line always stays), alignment. Units are the rect's own (canvas units);
// `pixelsPerUnit` only picks the raster size of the font so that glyphs are sharp on screen.
class TextLayout {
public:
    struct Settings {
        float fontSize = 14;
        float pixelsPerUnit = 1;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
        bool truncate = true;
        float lineSpacing = 1;
    };
    struct Glyph {
        Vector2 min, max;  // quad in the rect's frame
        Rect uv;
        Color color;
    };
    struct Result {
        std::vector<Glyph> glyphs;
        std::vector<std::string> lines;  // plain text of each shown line
        Vector2 size{0};                 // widest line, height of the shown lines
        std::shared_ptr<Font> font;
    };

    static Result Build(const std::vector<RichText::Span>& spans, Color baseColor, const Rect& rect,
                        const Settings& settings);
};

}  // namespace eng
