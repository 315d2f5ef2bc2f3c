#pragma once
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Singleton.h"
#include "game/ui/GameManagerHooks.h"
#include "game/world/InteractionHooks.h"

namespace eng {
class Camera;
class Canvas;
class GameObject;
class Scene;
template <class T>
class TypeBuilder;
}  // namespace eng

class ChestOfDrwers;

namespace Tavrin {

class GameInterface;
class Player;

// The level's flow controller: the day cycle, what the interact button does with the prop the level
// ray armed, the keys, cards and code digits collected, and the win and game-over screens. The player
// and the props reach it through Instance(); while the level has none those calls do nothing. The
// interface manager reaches it through GameManagerHooks.
class GameManager : public Singleton<GameManager>, public InteractionHooks::Arming, public GameManagerHooks {
public:
    static void Describe(eng::TypeBuilder<GameManager>& d);

    GameManager() = default;
    // Copies take the authored links; counters and bindings start fresh.
    GameManager(const GameManager& other);

    static constexpr int kFreeDays = 5;
    static constexpr float kDayBannerTime = 3;

    // Set when a manager starts; the first manager of a level keeps it.
    static inline eng::Ref<GameManager> _instance;

    int dayCount = 0;
    eng::Ref<eng::GameObject> screenFader;
    eng::Ref<eng::Canvas> hudCanvas;
    eng::Ref<eng::Canvas> joySktickCanvas;
    eng::Ref<eng::GameObject> hudMain;
    eng::Ref<eng::Camera> mainCamera;
    eng::Ref<eng::GameObject> scene1, scene2, gameOverScene, Scene1Text, Scene2Text;
    eng::Ref<eng::GameObject> mapObject, mapCloseBtn;
    int sliderDoorAccessCardCount = 0;
    std::string interactionItemName;
    int doorKeyCount = 0;
    int specialKeyCount = 0;
    eng::Ref<eng::GameObject> currentItem;
    int collectedNumberCount = 0;
    int firstNumber = 0, secondNumber = 0, thirdNumber = 0;
    // Game over or won: no later death offers another day.
    bool gameFinished = false;

    ChestOfDrwers* chestOfDrwers() const { return m_ChestOfDrwers.get(); }
    GameInterface* uiManager() const;
    Player* CurrentPlayer() const { return m_CurrentPlayer.get(); }
    GameInterface* CurrentInterface() const;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    // The interact key carries out what the level ray armed.
    void OnUpdate() override;

    // InteractionHooks::Arming: what the level ray arms.
    void SetInteractionItemName(const std::string& itemName) override { interactionItemName = itemName; }
    void SetCurrentItem(eng::GameObject* target) override { currentItem.Reset(target); }
    int SpecialKeyCount() const override { return specialKeyCount; }

    // GameManagerHooks: the interface's buttons and what it shows.
    int DoorKeyCount() const override { return doorKeyCount; }
    // The count changes here only; the interface shows it.
    void SetDoorKeyCount(int count) override;
    eng::GameObject* MapObject() const override { return mapObject.get(); }
    eng::GameObject* MapCloseBtn() const override { return mapCloseBtn.get(); }
    eng::Canvas* HudCanvas() const override { return hudCanvas.get(); }
    eng::Canvas* JoySktickCanvas() const override { return joySktickCanvas.get(); }

    // Carries out the armed interaction (the interact button).
    void CheckInteraction() override;
    // After a death: a spawn point, then the next day or the offer of one more.
    virtual void SetPlayerPosition();
    // The player walked out through the escape door.
    virtual void ShowGameWin();
    void StartGame();
    void StartGame(int index) override;
    void SkipIntro() override;
    void ShowCurrentDay();
    void HideDay();
    void WatchVideoSuccess() override;
    void CloseWatchVideo() override;
    void CollectNumber();
    void ResetAllValues();
    void Quit() override;
    void Ineteract();
    // Door keys held change by `num`; the interface shows the new count.
    void UpdateDoorKeyCount(int num);
    // Reveals the icon of the special key just collected.
    void UpdateSpecialKeyCount();

    eng::Routine StartStory();

    // Binds the interface to the player (after a scene load).
    void BindInterface();

private:
    struct Row;
    static const Row kBeforeLog[6];
    static const Row kAfterLog[16];

    // Clears the armed name and the prompt once a collectable is gone, so it cannot be taken twice.
    void Disarm();
    void SetCanvasesEnabled(bool enabled);
    void SetCameraEnabled(bool enabled);

    eng::Ref<ChestOfDrwers> m_ChestOfDrwers;
    eng::Ref<Player> m_CurrentPlayer;
    bool m_Bound = false;
    bool m_Duplicate = false;
    bool m_OfferPending = false;
};

}  // namespace Tavrin
