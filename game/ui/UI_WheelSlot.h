#pragma once
#include "engine/core/Ref.h"
#include "game/ui/ItemSlotInterface.h"

namespace eng {
class Image;
}

namespace Tavrin::UserInterface {

// One cell of the item wheel: an item cell with a selection picture for the highlighted and the
// selected cell.
class UI_WheelSlot : public ItemSlotInterface {
public:
    enum class SelectionGraphicState { Normal = 0, Highlighted = 1 };

    static void Describe(eng::TypeBuilder<UI_WheelSlot>& d);

    UI_WheelSlot() = default;
    UI_WheelSlot(const UI_WheelSlot& other);

    void SetSlotHighlights(SelectionGraphicState state);

    void OnCreate() override;

    eng::Ref<eng::Image> m_SelectionGraphic;
    eng::Color m_SelectionGraphicColor = eng::Color::White();
    eng::Color m_SelectionGraphicHighlightedColor{0.5f, 0.5f, 0.5f, 1};
};

}  // namespace Tavrin::UserInterface
