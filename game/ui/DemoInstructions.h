#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin::UserInterface {

// F12 shows and hides an instructions panel; a line says which key does it.
class DemoInstructions : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<DemoInstructions>& d);

    void OnCreate() override;
    void OnUpdate() override;

    bool m_InstructionsEnabledOnStart = false;
    eng::Ref<eng::Text> m_MessageToggleText;
    eng::Ref<eng::GameObject> m_InstructionsObject;
    bool m_InstructionsEnabled = false;

private:
    void Refresh();
};

}  // namespace Tavrin::UserInterface
