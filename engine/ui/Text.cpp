/*
 * Lays out a string through TextLayout and emits one textured quad for each visible glyph. Drawing
 * goes through DrawnLayout, which keeps the last result, while PreferredSize measures with
 * LayoutWith directly and so leaves that kept layout alone.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"

namespace eng {

void Text::Describe(TypeBuilder<Text>& d) {
    d.Inherit<Graphic>();
    d.Field("text", &Text::text);
    d.Field("fontSize", &Text::fontSize);
    d.Field("alignment", &Text::alignment);
    d.Field("horizontalOverflow", &Text::horizontalOverflow);
    d.Field("verticalOverflow", &Text::verticalOverflow);
    d.Field("richText", &Text::richText);
    d.Field("lineSpacing", &Text::lineSpacing);
}
ENG_REGISTER_TYPE(Text, "eng::Text");

TextLayout::Result Text::Layout(const eng::Rect& local, float pixelsPerUnit) const {
    return LayoutWith(local, pixelsPerUnit, verticalOverflow == VerticalWrapMode::Truncate);
}

// Takes `truncate` as an argument because PreferredSize needs the full height whatever
// verticalOverflow says.
TextLayout::Result Text::LayoutWith(const eng::Rect& local, float pixelsPerUnit, bool truncate) const {
    TextLayout::Settings s;
    s.fontSize = fontSize;
    s.pixelsPerUnit = pixelsPerUnit;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = truncate;
    s.lineSpacing = lineSpacing;
    // With richText off the string is one span without a colour, so tags appear as plain
    // characters in the base colour.
    const auto spans = richText ? RichText::Parse(text) : std::vector<RichText::Span>{{text, std::nullopt}};
    return TextLayout::Build(spans, color, local, s);
}

// A new field that affects the layout must be added to LayoutInputs, to this comparison and to the
// assignment below. The renderer colour and alpha are left out since Populate applies them
// afterwards, so a fade does not rebuild the layout. The returned reference shows new content
// after the next rebuild.
const TextLayout::Result& Text::DrawnLayout(const eng::Rect& local, float pixelsPerUnit) const {
    const bool same = m_HasDrawn && m_DrawnFor.text == text && m_DrawnFor.fontSize == fontSize &&
                      m_DrawnFor.pixelsPerUnit == pixelsPerUnit && m_DrawnFor.lineSpacing == lineSpacing &&
                      m_DrawnFor.alignment == alignment && m_DrawnFor.horizontal == horizontalOverflow &&
                      m_DrawnFor.vertical == verticalOverflow && m_DrawnFor.richText == richText &&
                      m_DrawnFor.color == color && m_DrawnFor.local == local;
    if (!same) {
        m_Drawn = Layout(local, pixelsPerUnit);
        // The values follow the order in which LayoutInputs declares its fields.
        m_DrawnFor = {
            text,     fontSize, pixelsPerUnit, lineSpacing, alignment, horizontalOverflow, verticalOverflow,
            richText, color,    local};
        m_HasDrawn = true;
    }
    return m_Drawn;
}

void Text::Populate(DrawList2D& out, const UiGeometry& geometry, float alpha) const {
    if (text.empty()) return;
    // The glyphs are made for their size on screen: at a vertical scale of 2, a 14 unit text asks
    // for a 28 pixel font. A scale of zero or less falls back to 1.
    const float ppu = geometry.toScreen.ScaleY();
    const TextLayout::Result& r = DrawnLayout(geometry.local, ppu > 0 ? ppu : 1);
    if (!r.font || !r.font->Valid()) return;
    const Color tint = RendererColor();
    for (const auto& g : r.glyphs) {
        Color c = TintColor(g.color, tint);
        c.a *= alpha;
        if (c.a <= 0) continue;
        DrawQuad2D q;
        // Corners run from bottom-left through bottom-right and top-right to top-left; the uvs
        // below must keep the same order.
        q.corners[0] = geometry.toScreen.Apply(g.min);
        q.corners[1] = geometry.toScreen.Apply({g.max.x, g.min.y});
        q.corners[2] = geometry.toScreen.Apply(g.max);
        q.corners[3] = geometry.toScreen.Apply({g.min.x, g.max.y});
        q.uvs[0] = {g.uv.x, g.uv.y};
        q.uvs[1] = {g.uv.x + g.uv.width, g.uv.y};
        q.uvs[2] = {g.uv.x + g.uv.width, g.uv.y + g.uv.height};
        q.uvs[3] = {g.uv.x, g.uv.y + g.uv.height};
        q.color = c;
        q.texture = r.font->Atlas();
        out.Add(std::move(q));
    }
}

// The width ignores wrapping and the height respects it: a text 300 wide offered 100 still reports
// 300, with the height of its lines wrapped at 100. An offered width of zero or less means no
// wrapping.
Vector2 Text::PreferredSize(float availableWidth) const {
    // Unwrapped width; height with wrapping at the width the layout offers.
    const auto wide = LayoutWith({0, 0, 1e9f, 1e9f}, 1, false);
    const bool wraps = horizontalOverflow == HorizontalWrapMode::Wrap && availableWidth > 0;
    const auto wrapped = LayoutWith({0, 0, wraps ? availableWidth : 1e9f, 1e9f}, 1, false);
    return {wide.size.x, wrapped.size.y};
}

}  // namespace eng
