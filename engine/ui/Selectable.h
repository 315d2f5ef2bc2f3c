#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEnums.h"

namespace eng {

template <class T>
class TypeBuilder;

// A control that reacts to pointers: hover, press and disabled states tint its target graphic
// (the graphic on its own object unless one is named). Not interactable, or under a canvas group
// that is not, it shows the disabled tint and ignores presses.
class Selectable : public Component {
public:
    static void Describe(TypeBuilder<Selectable>& d);

    enum class State { Normal, Highlighted, Pressed, Disabled };

    Selectable() = default;
    // Copies start without hover or press.
    Selectable(const Selectable& other)
        : Component(other),
          interactable(other.interactable),
          transition(other.transition),
          targetGraphic(other.targetGraphic),
          colors(other.colors) {}

    bool interactable = true;
    SelectionTransition transition = SelectionTransition::ColorTint;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool IsInteractable() const;
    State CurrentState() const;
    bool IsHovered() const { return m_Hovered; }
    bool IsPressed() const { return m_Pressed; }
    Graphic* TargetGraphic() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    // The interface system calls this every frame with what the canvas groups above allow.
    void RefreshState(bool groupsAllow);

private:
    void ApplyState(bool instant);

    bool m_Hovered = false;
    bool m_Pressed = false;
    bool m_GroupsAllow = true;
    int m_Applied = -1;
};

}  // namespace eng
