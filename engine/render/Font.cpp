/*
 * Bakes the glyphs of one TrueType file into an atlas per pixel height and turns UTF-8 text into
 * widths and textured quads. Get rounds the height and shares one Font per size; the constructor
 * takes the file's bytes, packs three sets of code points and fills the glyph table. Measuring and
 * drawing walk the text the same way, through NextCodepoint and Find, so their widths agree. When
 * the file cannot be read or packed the table stays empty, and text advances by half the pixel
 * height per code point.
 */
#include "engine/render/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

// The static's initialiser runs once, even with several threads calling, so a failed read is
// logged once and remembered: later calls return null without trying the file again.
const std::vector<unsigned char>* FontBytes() {
    static const std::vector<unsigned char>* bytes = [] {
        auto* out = new std::vector<unsigned char>();  // kept for the process: glyphs are baked on demand
        const std::string path = Font::SystemFontPath();
        std::ifstream in(path, std::ios::binary);
        if (in) out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (out->empty())
            Log::Error("Font: cannot read {} (install fonts-dejavu-core); text will not be drawn", path);
        return out;
    }();
    return bytes->empty() ? nullptr : bytes;
}

// Punctuation beyond Latin-1 that the game's texts use.
const int kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,
                                0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0xFFFD};

}  // namespace

std::string Font::SystemFontPath() {
    // A variable set to nothing counts as unset and gives the default path.
    if (const char* env = std::getenv("GLOAMWICK_FONT"); env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::shared_ptr<Font> Font::Get(float pixelHeight) {
    // lround has no defined result for NaN or infinity. After this, 14.6 gives 15, 2 gives 6 and
    // 500 gives 200.
    if (!std::isfinite(pixelHeight)) pixelHeight = 16;
    const int px = Mathf::Clamp(static_cast<int>(std::lround(pixelHeight)), 6, 200);
    static std::map<int, std::shared_ptr<Font>> cache;
    if (auto it = cache.find(px); it != cache.end()) return it->second;
    if (cache.size() >= 32)
        cache.clear();  // holders keep theirs; a resizing window must not grow this forever
    auto f = std::make_shared<Font>(static_cast<float>(px));
    cache[px] = f;
    return f;
}

Font::Font(float pixelHeight) : m_PixelHeight(pixelHeight) {
    m_LineHeight = pixelHeight * 1.17f;
    m_Ascent = pixelHeight * 0.76f;
    m_Descent = -pixelHeight * 0.24f;
    const std::vector<unsigned char>* bytes = FontBytes();
    if (!bytes) return;
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, bytes->data(), stbtt_GetFontOffsetForIndex(bytes->data(), 0))) {
        Log::Error("Font: {} is not a TrueType font", SystemFontPath());
        return;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    m_Ascent = ascent * scale;
    m_Descent = descent * scale;
    // The descent is negative, so subtracting it adds its depth: ascent 8, descent -2 and gap 1
    // make 11.
    m_LineHeight = (ascent - descent + gap) * scale;

    std::vector<stbtt_packedchar> ascii(95), latin(96), extra(std::size(kExtraCodepoints));
    stbtt_pack_range ranges[3] = {};
    ranges[0].font_size = pixelHeight;
    ranges[0].first_unicode_codepoint_in_range = 32;
    ranges[0].num_chars = 95;
    ranges[0].chardata_for_range = ascii.data();
    ranges[1].font_size = pixelHeight;
    ranges[1].first_unicode_codepoint_in_range = 160;
    ranges[1].num_chars = 96;
    ranges[1].chardata_for_range = latin.data();
    ranges[2].font_size = pixelHeight;
    ranges[2].array_of_unicode_codepoints = const_cast<int*>(kExtraCodepoints);
    ranges[2].num_chars = static_cast<int>(std::size(kExtraCodepoints));
    ranges[2].chardata_for_range = extra.data();

    // Oversampling by two in both directions sharpens small text but takes about four times the
    // atlas area, so larger sizes go without.
    const int over = pixelHeight <= 32 ? 2 : 1;
    std::vector<unsigned char> alpha;
    int size = 128;
    bool packed = false;
    for (; size <= 4096 && !packed; size *= 2) {
        alpha.assign(static_cast<size_t>(size) * size, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, alpha.data(), size, size, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pc, over, over);
        packed = stbtt_PackFontRanges(&pc, bytes->data(), 0, ranges, 3) != 0;
        stbtt_PackEnd(&pc);
        // Leaving here skips the loop's doubling, so `size` still matches the `alpha` that was
        // packed.
        if (packed) break;
    }
    if (!packed) {
        Log::Error("Font: glyphs of {} px do not fit an atlas", pixelHeight);
        return;
    }
    // White, coverage in alpha, rows bottom to top.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            rgba[(static_cast<size_t>(size - 1 - y) * size + x) * 4 + 3] =
                alpha[static_cast<size_t>(y) * size + x];
    m_Atlas =
        std::make_shared<Texture>(size, size, std::move(rgba), Texture::Wrap::Clamp, Texture::Filter::Linear);

    const float inv = 1.0f / size;
    auto add = [&](char32_t cp, const stbtt_packedchar& c) {
        Glyph g;
        g.advance = c.xadvance;
        // Oversampling pads even a space with a pixel; blank glyphs get no quad.
        if (stbtt_IsGlyphEmpty(&info, stbtt_FindGlyphIndex(&info, static_cast<int>(cp)))) {
            m_Glyphs[cp] = g;
            return;
        }
        g.x0 = c.xoff;
        g.x1 = c.xoff2;
        // stb_truetype measures y downwards from the baseline, so the two edges are negated and
        // swapped: yoff -10 and yoff2 2 become y0 -2 and y1 10.
        g.y0 = -c.yoff2;
        g.y1 = -c.yoff;
        // The atlas rows were flipped, so the glyph's lower edge gives v: y1 64 in a 256 atlas
        // becomes 0.75.
        g.uv = {c.x0 * inv, 1.0f - c.y1 * inv, (c.x1 - c.x0) * inv, (c.y1 - c.y0) * inv};
        g.advance = c.xadvance;
        m_Glyphs[cp] = g;
    };
    for (int i = 0; i < 95; ++i) add(static_cast<char32_t>(32 + i), ascii[i]);
    for (int i = 0; i < 96; ++i) add(static_cast<char32_t>(160 + i), latin[i]);
    for (size_t i = 0; i < std::size(kExtraCodepoints); ++i)
        add(static_cast<char32_t>(kExtraCodepoints[i]), extra[i]);
    m_Valid = true;
}

const Glyph* Font::Find(char32_t codepoint) const {
    auto it = m_Glyphs.find(codepoint);
    return it == m_Glyphs.end() ? nullptr : &it->second;
}

// `i` must be below the size on entry, and it moves on by at least one byte, so callers' loops
// end. E2 80 A6 gives 0x02, then 0x80, then 0x2026.
char32_t Font::NextCodepoint(std::string_view s, std::size_t& i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + extra >= s.size()) {  // cut off at the end
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            // Stops on the byte that broke the sequence, so it is decoded afresh: C3 41 reads as
            // U+FFFD and then 'A'.
            i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

float Font::MeasureLine(std::string_view utf8, float scale) const {
    float w = 0;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodepoint(utf8, i);
        if (cp == '\n') break;
        const Glyph* g = Find(cp);
        if (!g) g = Find('?');
        w += g ? g->advance : m_PixelHeight * 0.5f;
    }
    return w * scale;
}

// Empty text counts as one line, and a trailing newline adds another, so "a\n" is two lines high.
Vector2 Font::Measure(std::string_view utf8, float scale) const {
    float widest = 0;
    int lines = 1;
    size_t start = 0;
    for (;;) {
        const size_t nl = utf8.find('\n', start);
        widest = std::max(widest,
                          MeasureLine(utf8.substr(start, nl == std::string_view::npos ? nl : nl - start), 1));
        if (nl == std::string_view::npos) break;
        ++lines;
        start = nl + 1;
    }
    return {widest * scale, lines * m_LineHeight * scale};
}

float Font::AddText(DrawList2D& list, Vector2 baseline, std::string_view utf8, Color color,
                    float scale) const {
    float widest = 0;
    Vector2 pen = baseline;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodepoint(utf8, i);
        if (cp == '\n') {
            widest = std::max(widest, pen.x - baseline.x);
            pen = {baseline.x, pen.y - m_LineHeight * scale};
            continue;
        }
        const Glyph* g = Find(cp);
        if (!g) g = Find('?');
        if (!g) {
            pen.x += m_PixelHeight * 0.5f * scale;
            continue;
        }
        // Blank glyphs kept zero extents when baked, so a space moves the pen without a quad.
        if (g->x1 > g->x0 && m_Atlas)
            list.AddRect({pen.x + g->x0 * scale, pen.y + g->y0 * scale, (g->x1 - g->x0) * scale,
                          (g->y1 - g->y0) * scale},
                         color, m_Atlas, g->uv);
        pen.x += g->advance * scale;
    }
    // The loop folds a line into `widest` at its newline; the last line has none and is counted
    // here.
    return std::max(widest, pen.x - baseline.x);
}

}  // namespace eng
