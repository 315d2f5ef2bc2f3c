#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/Math.h"
#include "engine/render/DrawList2D.h"

namespace eng {

// One baked glyph. Offsets are in pixels from the pen position on the baseline, y up.
struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Rect uv;  // in the atlas, (0,0) bottom-left
    float advance = 0;
};

// A glyph atlas of the system's DejaVu Sans at one pixel height (stb_truetype), covering ASCII,
// Latin-1 and common punctuation. The atlas is white with coverage in alpha, so quads take their
// colour from the vertex colour.
class Font {
public:
    // Shared per rounded pixel height (clamped to 6..200). Never null: when the font file is missing
    // the font is invalid (logged once), measures with a fixed advance and emits nothing.
    static std::shared_ptr<Font> Get(float pixelHeight);
    // Where the font is looked for at run time (GLOAMWICK_FONT overrides).
    static std::string SystemFontPath();

    bool Valid() const { return m_Valid; }
    float PixelHeight() const { return m_PixelHeight; }
    float Ascent() const { return m_Ascent; }    // above the baseline, positive
    float Descent() const { return m_Descent; }  // below the baseline, negative
    float LineHeight() const { return m_LineHeight; }
    // Null for a code point outside the atlas (drawn as '?').
    const Glyph* Find(char32_t codepoint) const;
    const TextureHandle& Atlas() const { return m_Atlas; }

    // Width of the widest line and total height (lines * LineHeight), times `scale`.
    Vector2 Measure(std::string_view utf8, float scale = 1) const;
    float MeasureLine(std::string_view utf8, float scale = 1) const;
    // Appends one quad per visible glyph; `baseline` is the pen start of the first line (pixels,
    // y up); further lines ('\n') go down by LineHeight. Returns the widest line's advance.
    float AddText(DrawList2D& list, Vector2 baseline, std::string_view utf8, Color color,
                  float scale = 1) const;

    // Decodes the next UTF-8 code point at `i` and advances it; bad bytes read as U+FFFD.
    static char32_t NextCodepoint(std::string_view s, std::size_t& i);

    explicit Font(float pixelHeight);

private:
    float m_PixelHeight;
    bool m_Valid = false;
    float m_Ascent = 0, m_Descent = 0, m_LineHeight = 0;
    std::unordered_map<char32_t, Glyph> m_Glyphs;
    TextureHandle m_Atlas;
};

}  // namespace eng
