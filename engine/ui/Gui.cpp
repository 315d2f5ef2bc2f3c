/*
 * Adds boxes, textures, labels and buttons straight to the immediate draw list of the running
 * engine's UiSystem. Label parses and lays out the text and adds a rect for each glyph, and Button
 * combines a box and a label with a look at the recorded pointer releases. Without a current
 * engine nothing is drawn and a button reports no click.
 */
#include "engine/ui/Gui.h"

#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

DrawList2D* List() {
    Engine* e = Engine::Current();
    return e ? &e->GetSubsystem<UiSystem>().ImmediateList() : nullptr;
}

}  // namespace

void Gui::Box(const Rect& rect, Color color) {
    if (DrawList2D* l = List()) l->AddRect(rect, color);
}

void Gui::DrawTexture(const Rect& rect, TextureHandle texture, Color tint, const Rect& uv) {
    if (DrawList2D* l = List()) l->AddRect(rect, tint, std::move(texture), uv);
}

void Gui::Label(const Rect& rect, std::string_view text, float fontSize, Color color, TextAnchor alignment) {
    DrawList2D* l = List();
    if (!l || text.empty()) return;
    TextLayout::Settings s;
    s.fontSize = fontSize;
    s.alignment = alignment;
    s.truncate = false;
    const TextLayout::Result r = TextLayout::Build(RichText::Parse(text), color, rect, s);
    // The glyph rects below need the font's atlas, so no usable font means no text.
    if (!r.font || !r.font->Valid()) return;
    for (const auto& g : r.glyphs)
        l->AddRect({g.min.x, g.min.y, g.max.x - g.min.x, g.max.y - g.min.y}, g.color, r.font->Atlas(), g.uv);
}

bool Gui::Button(const Rect& rect, std::string_view text, float fontSize) {
    Engine* e = Engine::Current();
    if (!e) return false;
    UiSystem& ui = e->GetSubsystem<UiSystem>();
    bool clicked = false;
    // Sliding off before letting go cancels the click, and sliding in from outside does not count.
    for (const auto& r : ui.Releases())
        if (rect.Contains(r.pressPosition) && rect.Contains(r.position)) clicked = true;
    Box(rect, Color(0.15f, 0.15f, 0.15f, 0.9f));
    Label(rect, text, fontSize, Color::White(), TextAnchor::MiddleCenter);
    return clicked;
}

}  // namespace eng
