/*
 * Drives the selection picture of an item wheel cell: it starts hidden, then SetSlotHighlights
 * shows, hides and tints it from the requested state and the cell's own selected flag.
 */
#include "game/ui/UI_WheelSlot.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace Tavrin::UserInterface {

void UI_WheelSlot::Describe(eng::TypeBuilder<UI_WheelSlot>& d) {
    d.Inherit<ItemSlotInterface>();
    d.Field("m_SelectionGraphic", &UI_WheelSlot::m_SelectionGraphic);
    d.Field("m_SelectionGraphicColor", &UI_WheelSlot::m_SelectionGraphicColor);
    d.Field("m_SelectionGraphicHighlightedColor", &UI_WheelSlot::m_SelectionGraphicHighlightedColor);
}

UI_WheelSlot::UI_WheelSlot(const UI_WheelSlot& other)
    : ItemSlotInterface(other),
      m_SelectionGraphic(other.m_SelectionGraphic),
      m_SelectionGraphicColor(other.m_SelectionGraphicColor),
      m_SelectionGraphicHighlightedColor(other.m_SelectionGraphicHighlightedColor) {}

void UI_WheelSlot::OnCreate() {
    ItemSlotInterface::OnCreate();
    if (eng::Image* g = m_SelectionGraphic.get()) g->SetEnabled(false);
}

void UI_WheelSlot::SetSlotHighlights(SelectionGraphicState state) {
    eng::Image* g = m_SelectionGraphic.get();
    if (!g) return;
    // Losing the highlight does not always hide the picture. A cell with m_Selected set keeps it
    // on in the normal colour, so the selected cell stays marked; the others switch it off.
    if (state == SelectionGraphicState::Highlighted) {
        g->SetEnabled(true);
        g->color = m_SelectionGraphicHighlightedColor;
    } else {
        g->SetEnabled(m_Selected);
        g->color = m_SelectionGraphicColor;
    }
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::UI_WheelSlot, "Tavrin::UserInterface::UI_WheelSlot");
