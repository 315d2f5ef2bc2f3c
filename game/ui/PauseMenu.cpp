/*
 * Pauses and resumes the game from a key or from bound menu methods. Pause and Resume are mirror
 * images: each changes the player's Pause activity, the ad calls, the time scale, the panels and
 * the mouse overlay. OnUpdate toggles between them by asking Paused.
 */
#include "game/ui/PauseMenu.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/MouseMode.h"
#include "game/ads/JAllCalls.h"
#include "game/core/Player.h"
#include "game/ui/GameManagerHooks.h"
#include "game/ui/Panel.h"
#include "game/ui/UIManager.h"

namespace Tavrin::UserInterface {

void PauseMenu::Describe(eng::TypeBuilder<PauseMenu>& d) {
    d.Inherit<UserInterfaceBehaviour>();
    d.Field("m_Panel", &PauseMenu::m_Panel);
    d.Field("m_MapSelectionPanel", &PauseMenu::m_MapSelectionPanel);
    d.Field("m_UseKeyToPause", &PauseMenu::m_UseKeyToPause);
    d.Field("m_PauseKey", &PauseMenu::m_PauseKey);
    d.Method("Pause", &PauseMenu::Pause);
    d.Method("Resume", &PauseMenu::Resume);
    d.Method("LoadScene", &PauseMenu::LoadScene);
    d.Method("ToggleMapSelection", &PauseMenu::ToggleMapSelection);
    d.Method("Quit", &PauseMenu::Quit);
}

// The player's activity decides when there is a player. Otherwise the time scale does, and the
// exact comparison with 0 works because Pause sets exactly that value.
bool PauseMenu::Paused() {
    Tavrin::Player* player = Player();
    return player ? player->Pause.Active() : eng::Time::Scale() == 0;
}

void PauseMenu::Pause() {
    if (Tavrin::Player* player = Player()) player->Pause.ForceStart();
    JAllCalls::ShowBanner();
    JAllCalls::ShowExitPage2();
    JAllCalls::ShowAdAt(eJAdsPage::paused, 0, 0);
    eng::Time::SetScale(0);
    if (Panel* panel = m_Panel.get()) panel->TryShow(true);
    // The desktop cursor has to reach the menu's buttons.
    eng::MouseMode::SetOverlayOpen("pause menu", true);
}

// Also closes the map selection, which may have been opened over the menu. The overlay name must
// match the one used in Pause, or the cursor state set there would not be released.
void PauseMenu::Resume() {
    if (Tavrin::Player* player = Player()) player->Pause.ForceStop();
    JAllCalls::HideAll();
    JAllCalls::HideBanner();
    eng::Time::SetScale(1);
    if (Panel* panel = m_Panel.get()) panel->TryShow(false);
    if (Panel* panel = m_MapSelectionPanel.get()) panel->TryShow(false);
    eng::MouseMode::SetOverlayOpen("pause menu", false);
}

// Resumes first, so the new game does not begin with a time scale of 0 or the pause overlay still
// open. Without a manager or its game hooks the call only resumes.
void PauseMenu::LoadScene(int index) {
    Resume();
    if (UIManager* manager = Manager())
        if (GameManagerHooks* game = manager->gameManager()) game->StartGame(index);
}

// Leaves the pause itself alone; only the map panel flips.
void PauseMenu::ToggleMapSelection() {
    if (Panel* panel = m_MapSelectionPanel.get()) panel->TryShow(!panel->IsVisible());
}

// Unlike LoadScene, this does not resume before handing over.
void PauseMenu::Quit() {
    if (UIManager* manager = Manager())
        if (GameManagerHooks* game = manager->gameManager()) game->Quit();
}

// Only the frame in which the key goes down counts, so holding it does not flip the pause back and
// forth.
void PauseMenu::OnUpdate() {
    if (!m_UseKeyToPause || !eng::Input::GetKeyDown(m_PauseKey)) return;
    if (Paused())
        Resume();
    else
        Pause();
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::PauseMenu, "Tavrin::UserInterface::PauseMenu");
