#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiEnums.h"

namespace eng {

// A text in its rect, DejaVu Sans from the system, with rich-text colour tags.
class Text : public Graphic {
public:
    static void Describe(TypeBuilder<Text>& d);

    std::string text;
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool richText = true;
    float lineSpacing = 1;

    // How the text lies in `local` at `pixelsPerUnit` screen pixels per canvas unit.
    TextLayout::Result Layout(const eng::Rect& local, float pixelsPerUnit = 1) const;

    void Populate(DrawList2D& out, const UiGeometry& geometry, float alpha) const override;
    Vector2 PreferredSize(float availableWidth) const override;

private:
    TextLayout::Result LayoutWith(const eng::Rect& local, float pixelsPerUnit, bool truncate) const;
    // Layout() as it was last drawn, made again only when something it depends on changed: a text
    // that stays the same costs no allocation a frame.
    const TextLayout::Result& DrawnLayout(const eng::Rect& local, float pixelsPerUnit) const;

    struct LayoutInputs {
        std::string text;
        float fontSize = 0, pixelsPerUnit = 0, lineSpacing = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
        VerticalWrapMode vertical = VerticalWrapMode::Truncate;
        bool richText = false;
        Color color;
        eng::Rect local;
        friend bool operator==(const LayoutInputs&, const LayoutInputs&) = default;
    };
    mutable LayoutInputs m_DrawnFor;
    mutable TextLayout::Result m_Drawn;
    mutable bool m_HasDrawn = false;
};

}  // namespace eng
