#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class CanvasGroup;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin::UserInterface {

// Shows the on-screen buttons, stick and look pad only where a finger plays (a phone, or --touch);
// elsewhere they are invisible and let every pointer through to the game.
class TouchControls : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<TouchControls>& d);

    void OnEnable() override;
    void OnUpdate() override;

    // The fade group of the controls; the one on this object when not set.
    eng::Ref<eng::CanvasGroup> m_CanvasGroup;

private:
    void Apply();
    int m_Shown = -1;
};

}  // namespace Tavrin::UserInterface
