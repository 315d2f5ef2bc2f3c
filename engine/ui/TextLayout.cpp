/*
 * Turns coloured spans into lines and positioned glyph quads in the units of the given rect. The
 * spans are flattened into one character array, which is cut into lines, shortened if asked,
 * aligned and then placed glyph by glyph. Lines are half-open index ranges into that array, so it
 * must not change once breaking has begun.
 */
#include "engine/ui/TextLayout.h"

#include <cmath>

#include "engine/render/Font.h"

namespace eng {
namespace {

// Carries its own colour so that a line or word can run across several spans.
struct Char {
    char32_t cp;
    Color color;
};

// Encodes one code point as one to four bytes: U+00E9 gives C3 A9.
void AppendUtf8(std::string& s, char32_t cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

}  // namespace

TextLayout::Result TextLayout::Build(const std::vector<RichText::Span>& spans, Color baseColor,
                                     const Rect& rect, const Settings& s) {
    Result out;
    const float fontSize = std::isfinite(s.fontSize) && s.fontSize > 0 ? s.fontSize : 14.0f;
    const float ppu = std::isfinite(s.pixelsPerUnit) && s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.0f;
    out.font = Font::Get(fontSize * ppu);
    const Font& font = *out.font;
    // The font is requested at screen size and scaled back here: a 28 pixel font for size 14 gives
    // 0.5.
    const float ms = fontSize / font.PixelHeight();  // font pixels to rect units
    const float lineSpacing = std::isfinite(s.lineSpacing) ? s.lineSpacing : 1.0f;
    const float lineHeight = font.LineHeight() * ms * lineSpacing;

    std::vector<Char> chars;
    for (const auto& span : spans) {
        const Color c = span.color ? *span.color : baseColor;
        // NextCodepoint moves `i` forward itself.
        for (size_t i = 0; i < span.text.size();) {
            const char32_t cp = Font::NextCodepoint(span.text, i);
            // Dropping it makes a CR LF pair a single line break.
            if (cp == '\r') continue;
            chars.push_back({cp, c});
        }
    }
    auto glyphOf = [&](char32_t cp) {
        const eng::Glyph* g = font.Find(cp);
        return g ? g : font.Find('?');
    };
    // A tab is as wide as a space. When neither the character nor '?' has a glyph, half the font
    // height stands in.
    auto advance = [&](char32_t cp) {
        if (cp == '\t') cp = ' ';
        const eng::Glyph* g = glyphOf(cp);
        return (g ? g->advance : font.PixelHeight() * 0.5f) * ms;
    };
    auto width = [&](size_t a, size_t b) {  // trailing spaces do not count
        while (b > a && IsSpace(chars[b - 1].cp)) --b;
        float w = 0;
        for (size_t i = a; i < b; ++i) w += advance(chars[i].cp);
        return w;
    };

    struct Line {
        size_t begin, end;
    };
    std::vector<Line> lines;
    // The small slack keeps rounding errors from wrapping a text that fits exactly.
    const float maxWidth = rect.width + 1e-3f;
    size_t start = 0;
    float w = 0;
    long lastSpace = -1;
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t cp = chars[i].cp;
        if (cp == '\n') {
            lines.push_back({start, i});
            start = i + 1;
            w = 0;
            lastSpace = -1;
            continue;
        }
        const float a = advance(cp);
        // Spaces never cause a break but hang over the edge, and `i > start` leaves at least one
        // character on each wrapped line.
        if (s.wrap && !IsSpace(cp) && i > start && w + a > maxWidth) {
            // Breaks at the last space, which belongs to neither line. With advances of 10 and a
            // width of 50, "abc defg" overflows at 'e': the first line is "abc", and the next
            // starts at 'd' with w counted again as 10.
            if (lastSpace >= static_cast<long>(start)) {
                lines.push_back({start, static_cast<size_t>(lastSpace)});
                start = static_cast<size_t>(lastSpace) + 1;
            } else {
                lines.push_back({start, i});  // one word longer than the line: break inside it
                start = i;
            }
            lastSpace = -1;
            w = 0;
            for (size_t k = start; k < i; ++k) w += advance(chars[k].cp);
        }
        if (IsSpace(cp)) lastSpace = static_cast<long>(i);
        w += a;
    }
    // Runs for empty input too, so an empty text has one empty line and the height of one line,
    // and a final newline adds an empty line.
    lines.push_back({start, chars.size()});

    if (s.truncate && lineHeight > 0) {
        // At least one line stays even in a rect lower than a line. A height of 50 with lines of
        // 16 keeps 3.
        const size_t fit =
            static_cast<size_t>(std::max(1.0f, std::floor((rect.height + 1e-3f) / lineHeight)));
        if (lines.size() > fit) lines.resize(fit);
    }

    const float total = lineHeight * static_cast<float>(lines.size());
    const float ay = AnchorY(s.alignment), ax = AnchorX(s.alignment);
    // An anchor of 1 puts the block at the top edge and 0 at the bottom. At 0.5, a block of 40 in
    // a height of 100 has its top at 70 above rect.y, leaving 30 on either side.
    const float top = rect.y + rect.height - (rect.height - total) * (1.0f - ay);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const float lw = width(line.begin, line.end);
        out.size.x = std::max(out.size.x, lw);
        float x = rect.x + (rect.width - lw) * ax;
        const float baseline = top - font.Ascent() * ms - lineHeight * static_cast<float>(li);
        std::string text;
        for (size_t i = line.begin; i < line.end; ++i) {
            const char32_t cp = chars[i].cp;
            AppendUtf8(text, cp);
            const eng::Glyph* g = IsSpace(cp) ? nullptr : glyphOf(cp);
            // Glyphs without an area get no quad, but the pen still advances below.
            if (g && g->x1 > g->x0 && g->y1 != g->y0) {
                Glyph q;
                // Sorting y0 and y1 keeps min below max whichever way round the font gives them.
                q.min = {x + g->x0 * ms, baseline + std::min(g->y0, g->y1) * ms};
                q.max = {x + g->x1 * ms, baseline + std::max(g->y0, g->y1) * ms};
                q.uv = g->uv;
                q.color = chars[i].color;
                out.glyphs.push_back(q);
            }
            x += advance(cp);
        }
        out.lines.push_back(std::move(text));
    }
    // Counts the lines left after truncation, while size.x is the widest of them without trailing
    // spaces.
    out.size.y = total;
    return out;
}

}  // namespace eng
