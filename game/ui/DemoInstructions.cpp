/*
 * Toggles an instructions panel with F12 and keeps a prompt line in step with it; OnCreate and
 * OnUpdate only change the flag, and Refresh applies it to both objects.
 */
#include "game/ui/DemoInstructions.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace Tavrin::UserInterface {

void DemoInstructions::Describe(eng::TypeBuilder<DemoInstructions>& d) {
    d.Field("m_InstructionsEnabledOnStart", &DemoInstructions::m_InstructionsEnabledOnStart);
    d.Field("m_MessageToggleText", &DemoInstructions::m_MessageToggleText);
    d.Field("m_InstructionsObject", &DemoInstructions::m_InstructionsObject);
    d.Field("m_InstructionsEnabled", &DemoInstructions::m_InstructionsEnabled);
}

void DemoInstructions::OnCreate() {
    // The start setting overwrites whatever value m_InstructionsEnabled was given through its
    // registered field.
    m_InstructionsEnabled = m_InstructionsEnabledOnStart;
    Refresh();
}

void DemoInstructions::OnUpdate() {
    if (!eng::Input::GetKeyDown(eng::KeyCode::F12)) return;
    m_InstructionsEnabled = !m_InstructionsEnabled;
    Refresh();
}

// Either reference may be unset, and the other is still updated. With the flag off the panel is
// inactive and the line reads "Press F12 to show the instructions."
void DemoInstructions::Refresh() {
    if (eng::GameObject* instructions = m_InstructionsObject.get())
        instructions->SetActive(m_InstructionsEnabled);
    if (eng::Text* text = m_MessageToggleText.get())
        text->text =
            std::string("Press F12 to ") + (m_InstructionsEnabled ? "hide" : "show") + " the instructions.";
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::DemoInstructions, "Tavrin::UserInterface::DemoInstructions");
