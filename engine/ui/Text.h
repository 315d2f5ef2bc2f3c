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
};

}  // namespace eng
