#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Activity.h"
#include "game/core/Message.h"
#include "game/core/Singleton.h"
#include "game/core/Value.h"
#include "game/world/InteractionHooks.h"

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
class UserInterfaceBehaviour;
}

// The level's interface manager: binds every interface piece below it to the player, turns the touch
// buttons into requests on the player and flags on the input component, and holds the screen pieces
// that the game manager and the props drive (prompt, counters, key icons, day banner, end panels).
class UIManager : public Singleton<UIManager>, public InteractionHooks::Prompt {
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

    // Called by the game manager, the level ray, doors and chests.
    void AttachToPlayer(Tavrin::Player* player);
    void SetInteractionText(const std::string& text) override;
    void UpdateDoorKeyCount(int num);
    void UpdateSpecialKeyCount();
    void SetKey(int keyNum);
    void CallBackVideo();

    void OnStart() override;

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

    eng::Ref<Tavrin::Player> m_Player;
    eng::Ref<PlayerInput_PC> m_PlayerInput;
    eng::Ref<GameManagerHooks> m_GameManager;
    bool m_Collected = false;
    bool m_UseEquipmentAtStart = false;
};

}  // namespace Tavrin
