#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Activity.h"
#include "game/core/Message.h"
#include "game/core/Singleton.h"
#include "game/core/Value.h"
#include "game/flow/GameInterface.h"

namespace eng {
class Canvas;
class GameObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

class Player;
class PlayerInput_PC;
class GameManagerHooks;

namespace UserInterface {
class ScreenFader;
class UserInterfaceBehaviour;
}  // namespace UserInterface

// The level's interface manager: binds every interface piece below it to the player, turns the touch
// buttons into requests on the player and flags on the input component, and holds the screen pieces
// that the game manager and the props drive (prompt, counters, key icons, day banner, end panels).
// The first one of a level registers itself as the game's interface.
class UIManager : public Singleton<UIManager>, public GameInterface {
public:
    static void Describe(eng::TypeBuilder<UIManager>& d);

    UIManager() = default;
    UIManager(const UIManager& other);

    GameManagerHooks* gameManager();
    Tavrin::Player* Player() const { return m_Player.get(); }
    PlayerInput_PC* PlayerInput();

    // Touch buttons.
    void Ineteract();
    // The interact button let go: the hold (and with it a swap in progress) ends.
    void StopInteract();
    void StartFire();
    void DisableClick();
    void StartFireContinues();
    void StopFire();
    void Jump();
    void Drop();
    void CanSprint();
    void StopCanSprint();
    void Crouch();
    void ChangeFirMode();
    void Reload();
    void CheckZoom();
    void CheckHeal();
    void ChangeArm();
    void ChangeWeapon(float weaponValue);
    void ShowInventoryWheel();
    void SendCurrentWeaponToChoose();
    void ShowMap();
    void ShootAxis();
    void SkipIntro();
    void ShowHelp();
    void HideHelp();
    void ResetGame();
    void Home();
    void WatchVideoSuccess();
    void CloseWatchVideoPanel();

    // GameInterface: called by the game manager, the level ray, doors and chests.
    void AttachToPlayer(Tavrin::Player* player) override;
    void SetInteractionText(const std::string& text) override;
    void ShowDoorKeyCount(int count) override;
    void SetKey(int keyNum) override;
    void HideKey(int keyNum) override;
    void ShowNumber(int slot, int digit) override;
    void SetSkipIntroButtonActive(bool active) override;
    void ShowDay(const std::string& text) override;
    void HideDay() override;
    void SetAddDayPanelActive(bool active) override;
    void SetGameOverPanelActive(bool active) override;
    void SetGameWinPanelActive(bool active) override;
    void FadeOutScreen() override;
    void FadeInScreen() override;

    // Door keys held change by `num`: the game manager keeps the count, this shows it.
    void UpdateDoorKeyCount(int num);
    void UpdateSpecialKeyCount();
    void CallBackVideo();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    eng::Ref<eng::Canvas> m_Canvas;
    std::vector<eng::Ref<UserInterface::UserInterfaceBehaviour>> m_UIBehaviours;
    Activity ItemWheel;
    Message<> PointerDown;
    bool ShowWheel = false;
    Value<bool> Dragging;
    Value<bool> DraggingItem;
    Activity OnConsoleOpened;
    std::string m_ItemWheelKey = "Q";

    eng::Ref<eng::Text> interactionText;
    eng::Ref<eng::Text> firstNumberTxt, secondNumberTxt, thirdNumberTxt;
    eng::Ref<eng::GameObject> skipIntrobtn;
    std::vector<eng::Ref<eng::GameObject>> keys;
    eng::Ref<eng::GameObject> keysTweenPose;
    eng::Ref<eng::Text> doorKeyCountTxt;
    eng::Ref<eng::GameObject> dayPanel;
    eng::Ref<eng::Text> currentDayTxt;
    eng::Ref<eng::GameObject> addDayPanel;
    eng::Ref<eng::GameObject> gameoverPanel, gameWinPanel;
    eng::Ref<eng::GameObject> helpPage;
    std::string rewardType;

private:
    void WarnMissingPieces() const;
    UserInterface::ScreenFader* Fader();

    eng::Ref<Tavrin::Player> m_Player;
    eng::Ref<PlayerInput_PC> m_PlayerInput;
    eng::Ref<GameManagerHooks> m_GameManager;
    eng::Ref<UserInterface::ScreenFader> m_Fader;
    bool m_Collected = false;
    bool m_UseEquipmentAtStart = false;
};

}  // namespace Tavrin
