#pragma once
#include <string_view>

#include "engine/math/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiEnums.h"

namespace eng {

// Immediate-mode drawing for OnImmediateGui: what is called this frame is drawn this frame, over
// the canvases. Rects are screen pixels with the origin at the bottom left, like everything else.
class Gui {
public:
    static void Box(const Rect& rect, Color color);
    static void DrawTexture(const Rect& rect, TextureHandle texture, Color tint = Color::White(),
                            const Rect& uv = {0, 0, 1, 1});
    // Wrapped inside the rect; rich-text colour tags work.
    static void Label(const Rect& rect, std::string_view text, float fontSize = 16,
                      Color color = Color::White(), TextAnchor alignment = TextAnchor::UpperLeft);
    // A box with a centred label; true in the frame a pointer that pressed inside it is let go inside it.
    static bool Button(const Rect& rect, std::string_view text, float fontSize = 16);
};

}  // namespace eng
