/*
 * Lays out a string as textured quads in the object's local plane. Glyphs works in font pixels,
 * from splitting lines to placing each glyph against the anchor, and scales to metres as it stores
 * each quad. The result is cached with the inputs it was built from, and enabling or disabling the
 * component adds it to or removes it from the render system.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"

namespace eng {

namespace {
// Glyphs are baked large and scaled down: the same atlas serves every 3D text.
constexpr float kBakePixels = 64;
}  // namespace

void TextMesh::Describe(TypeBuilder<TextMesh>& d) {
    d.Field("text", &TextMesh::text);
    d.Field("characterSize", &TextMesh::characterSize);
    d.Field("color", &TextMesh::color);
    d.Field("anchor", &TextMesh::anchor);
    d.Field("alignment", &TextMesh::alignment);
    d.Field("lineSpacing", &TextMesh::lineSpacing);
}
ENG_REGISTER_TYPE(TextMesh, "eng::TextMesh");

// The cached glyphs and font are left out; the copy's built size starts at -1, so its first Glyphs
// call normally lays the text out again.
TextMesh::TextMesh(const TextMesh& o)
    : Component(o),
      text(o.text),
      characterSize(o.characterSize),
      color(o.color),
      anchor(o.anchor),
      alignment(o.alignment),
      lineSpacing(o.lineSpacing) {}

void TextMesh::OnEnable() {
    Engine::Get().GetSubsystem<RenderSystem>().Add(this);
}
void TextMesh::OnDisable() {
    // Looks the render system up without insisting on one, as it may not be there when the
    // component is disabled.
    if (auto* r = Engine::Get().FindSubsystem<RenderSystem>()) r->Remove(this);
}

const std::shared_ptr<Font>& TextMesh::GetFont() const {
    if (!m_Font) m_Font = Font::Get(kBakePixels);
    return m_Font;
}

const std::vector<TextMesh::GlyphQuad>& TextMesh::Glyphs() const {
    // Colour is not compared because the quads do not hold it; changing it needs no new layout.
    if (text == m_BuiltText && characterSize == m_BuiltSize && lineSpacing == m_BuiltSpacing &&
        anchor == m_BuiltAnchor && alignment == m_BuiltAlignment)
        return m_Glyphs;
    m_BuiltText = text;
    m_BuiltSize = characterSize;
    m_BuiltSpacing = lineSpacing;
    m_BuiltAnchor = anchor;
    m_BuiltAlignment = alignment;
    m_Glyphs.clear();
    const Font& font = *GetFont();
    // Metres per font pixel: a line height of 80 pixels and a characterSize of 0.5 give 0.00625.
    const float scale = characterSize / font.LineHeight();
    const float lineStep = font.LineHeight() * lineSpacing;

    std::vector<std::string_view> lines;
    std::string_view all(text);
    // Empty text still yields one empty line, and a trailing newline adds one, so the line count
    // below is at least 1.
    for (size_t start = 0;;) {
        const size_t nl = all.find('\n', start);
        lines.push_back(
            all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    float widest = 0;
    for (auto l : lines) widest = std::max(widest, font.MeasureLine(l));
    const float height = font.LineHeight() + lineStep * (lines.size() - 1);

    // Block origin: top-left of the first line box, in font pixels, relative to the anchor.
    const float left = -widest * AnchorX(anchor);
    // With y pointing up, a top anchor puts the block's top at 0, a middle one at half the height
    // and a bottom one at the full height.
    const float top = height * (1 - AnchorY(anchor));
    // Spare line height is split evenly above and below. With ascent 60, descent -15 and line
    // height 80, the spare is 5 and the baseline lies 62.5 below the top.
    float baseline = top - font.Ascent() - (font.LineHeight() - (font.Ascent() - font.Descent())) * 0.5f;
    for (auto l : lines) {
        const float w = font.MeasureLine(l);
        // Lines align within the widest one, whatever the anchor: at widths 100 and 60, the
        // shorter starts at 0, 20 or 40.
        float x = left + (alignment == TextAlignment::Left     ? 0
                          : alignment == TextAlignment::Center ? (widest - w) * 0.5f
                                                               : widest - w);
        for (size_t i = 0; i < l.size();) {
            // Advances i past the bytes it reads, which is why the loop has no step of its own.
            const char32_t cp = Font::NextCodepoint(l, i);
            const Glyph* g = font.Find(cp);
            if (!g) g = font.Find('?');
            if (!g) continue;
            // A glyph without width, such as a space, gets no quad but still moves the pen.
            if (g->x1 > g->x0)
                m_Glyphs.push_back({Vector2(x + g->x0, baseline + g->y0) * scale,
                                    Vector2(x + g->x1, baseline + g->y1) * scale, Vector2(g->uv.x, g->uv.y),
                                    Vector2(g->uv.x + g->uv.width, g->uv.y + g->uv.height)});
            x += g->advance;
        }
        baseline -= lineStep;
    }
    return m_Glyphs;
}

}  // namespace eng
