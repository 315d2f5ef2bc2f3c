#pragma once
#include "engine/core/Component.h"

namespace eng {
class Animator;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {
class GameInterface;
}

// A sliding door that takes one access card to open.
class DoorSlider : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<DoorSlider>& d);

    Tavrin::GameInterface* uiManager() const;
    bool IsOpen() const { return m_Open; }

    void OnStart() override;

    void OpenDoor();
    void Close();

private:
    bool m_Open = false;
};
