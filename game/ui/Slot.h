#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEvent.h"
#include "game/core/Message.h"
#include "game/core/SoundPlayer.h"
#include "game/ui/UserInterfaceBehaviour.h"

namespace eng {
class Graphic;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin::UserInterface {

// A pressable interface cell: its graphic cross-fades between the colours of its states, a
// selected mark keeps it highlighted, and presses and drags are passed on as messages.
class Slot : public UserInterfaceBehaviour {
public:
    enum class State { Normal = 0, Highlighted = 1, Pressed = 2 };

    struct Transition {
        static void Describe(eng::TypeBuilder<Transition>& d);
        eng::Color NormalColor{0.5f, 0.5f, 0.5f, 1};
        eng::Color HighlightedColor{0.5f, 0.5f, 0.5f, 1};
        eng::Color PressedColor{0.5f, 0.5f, 0.5f, 1};
        float FadeDuration = 0.1f;
    };

    static void Describe(eng::TypeBuilder<Slot>& d);

    Slot() = default;
    Slot(const Slot& other);

    Message<Slot*> Refresh;
    Message<Slot*, eng::PointerEvent> PointerDown;
    Message<Slot*, eng::PointerEvent> PointerUp;
    Message<eng::PointerEvent, Slot*> BeginDrag;
    Message<eng::PointerEvent, Slot*> Drag;
    Message<eng::PointerEvent, Slot*> EndDrag;
    Message<State> StateChanged;

    State CurrentState() const { return m_State; }
    bool Selected() const { return m_Selected; }
    bool Pressed() const { return m_Pressed; }

    virtual void Select();
    virtual void Deselect();
    // Stores the state, fades the graphic to its colour and tells StateChanged.
    void RefreshState(State state);

    void OnPointerEnter(const eng::PointerEvent& ev) override;
    void OnPointerExit(const eng::PointerEvent& ev) override;
    void OnPointerDown(const eng::PointerEvent& ev) override;
    void OnPointerUp(const eng::PointerEvent& ev) override;
    void OnBeginDrag(const eng::PointerEvent& ev) override;
    void OnDrag(const eng::PointerEvent& ev) override;
    void OnEndDrag(const eng::PointerEvent& ev) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    eng::Ref<eng::Graphic> Graphic;
    Transition m_Transition;
    SoundPlayer m_PointerDownAudio;

protected:
    State m_State = State::Normal;
    bool m_Pressed = false, m_Selected = false, m_PointerHovering = false;
};

}  // namespace Tavrin::UserInterface
