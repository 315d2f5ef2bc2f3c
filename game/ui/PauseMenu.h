#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/UserInterfaceBehaviour.h"

namespace Tavrin::UserInterface {

class Panel;

// Stops game time behind the pause panel; the pause key toggles it.
class PauseMenu : public UserInterfaceBehaviour {
public:
    static void Describe(eng::TypeBuilder<PauseMenu>& d);

    void Pause();
    void Resume();
    void LoadScene(int index);
    void ToggleMapSelection();
    void Quit();

    void OnUpdate() override;

    eng::Ref<Panel> m_Panel;
    eng::Ref<Panel> m_MapSelectionPanel;
    bool m_UseKeyToPause = true;
    std::string m_PauseKey = "Escape";

private:
    bool Paused();
};

}  // namespace Tavrin::UserInterface
