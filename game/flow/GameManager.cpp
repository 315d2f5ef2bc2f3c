/*
 * Runs a level from intro to end screen and carries out what the interact button does. OnStart
 * sets up the story scene and skips straight to StartGame, which shows day 1; SetPlayerPosition
 * then either starts the next day or opens the extra-day offer, and CloseWatchVideo or ShowGameWin
 * ends the game for good through gameFinished. A press of the button looks up interactionItemName
 * in two tables of rows, which act on currentItem or on the level's ExitDoorSetup. Screen changes
 * go through GameInterface, which may be absent, so its pointer is checked before use.
 */
#include "game/flow/GameManager.h"

#include <string_view>

#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/core/Player.h"
#include "game/flow/GameInterface.h"
#include "game/player/PlayerSpawnPoints.h"
#include "game/world/ChestBox.h"
#include "game/world/ChestBoxNormal.h"
#include "game/world/ChestOfDrwers.h"
#include "game/world/DoorNormal.h"
#include "game/world/DoorSlider.h"
#include "game/world/DrawerRandom.h"
#include "game/world/ExitDoorSetup.h"
#include "game/world/MainDoor.h"

namespace Tavrin {

namespace {

// An unassigned scene object is skipped, so a level may leave some of them out.
void SetActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.get()) o->SetActive(active);
}

// The prop component a dispatch row needs on its target, or a warning naming what is missing.
template <class T>
T* PropOn(eng::GameObject* target, std::string_view itemName, std::string_view typeName,
          bool orAbove = false) {
    if (!target) {
        eng::Log::Warning("GameManager: \"{}\" is armed without a target", itemName);
        return nullptr;
    }
    // Searching upward lets a row be armed on a child of the prop, such as one drawer of a chest,
    // while the component sits on the prop itself.
    T* prop = orAbove ? target->GetComponentInParent<T>(true) : target->GetComponent<T>();
    if (!prop)
        eng::Log::Warning("GameManager: \"{}\": {} has no {}{}", itemName, target->Path(), typeName,
                          orAbove ? " on it or above it" : "");
    return prop;
}

// Rows for the exit share one controller per level instead of a component on their target. Null
// has already been logged here, so callers just return.
ExitDoorSetup* Controller(std::string_view itemName) {
    ExitDoorSetup* controller = ExitDoorSetup::Instance();
    if (!controller)
        eng::Log::Warning("GameManager: \"{}\": the level has no ExitDoorSetup, nothing happens", itemName);
    return controller;
}

}  // namespace

// Invoke, StartRoutine and StopRoutine find methods by name, so "HideDay" and "StartStory" here
// must match the strings used in ShowCurrentDay, OnStart and SkipIntro.
void GameManager::Describe(eng::TypeBuilder<GameManager>& d) {
    d.Field("dayCount", &GameManager::dayCount);
    d.Field("screenFader", &GameManager::screenFader);
    d.Field("hudCanvas", &GameManager::hudCanvas);
    d.Field("joySktickCanvas", &GameManager::joySktickCanvas);
    d.Field("hudMain", &GameManager::hudMain);
    d.Field("mainCamera", &GameManager::mainCamera);
    d.Field("scene1", &GameManager::scene1);
    d.Field("scene2", &GameManager::scene2);
    d.Field("gameOverScene", &GameManager::gameOverScene);
    d.Field("Scene1Text", &GameManager::Scene1Text);
    d.Field("Scene2Text", &GameManager::Scene2Text);
    d.Field("mapObject", &GameManager::mapObject);
    d.Field("mapCloseBtn", &GameManager::mapCloseBtn);
    d.Field("sliderDoorAccessCardCount", &GameManager::sliderDoorAccessCardCount);
    d.Field("interactionItemName", &GameManager::interactionItemName);
    d.Field("doorKeyCount", &GameManager::doorKeyCount);
    d.Field("specialKeyCount", &GameManager::specialKeyCount);
    d.Field("currentItem", &GameManager::currentItem);
    d.Field("collectedNumberCount", &GameManager::collectedNumberCount);
    d.Field("firstNumber", &GameManager::firstNumber);
    d.Field("secondNumber", &GameManager::secondNumber);
    d.Field("thirdNumber", &GameManager::thirdNumber);
    d.Field("gameFinished", &GameManager::gameFinished);
    d.Method("CheckInteraction", &GameManager::CheckInteraction);
    d.Method("SetPlayerPosition", &GameManager::SetPlayerPosition);
    // StartGame is overloaded, so a lambda picks the version without a parameter.
    d.Method("StartGame", [](GameManager& m) { m.StartGame(); });
    d.Method("SkipIntro", &GameManager::SkipIntro);
    d.Method("ShowCurrentDay", &GameManager::ShowCurrentDay);
    d.Method("HideDay", &GameManager::HideDay);
    d.Method("WatchVideoSuccess", &GameManager::WatchVideoSuccess);
    d.Method("CloseWatchVideo", &GameManager::CloseWatchVideo);
    d.Method("ShowGameWin", &GameManager::ShowGameWin);
    d.Method("CollectNumber", &GameManager::CollectNumber);
    d.Method("ResetAllValues", &GameManager::ResetAllValues);
    d.Method("Quit", &GameManager::Quit);
    d.Method("Ineteract", &GameManager::Ineteract);
    d.Method("UpdateSpecialKeyCount", &GameManager::UpdateSpecialKeyCount);
    d.Method("UpdateDoorKeyCount", &GameManager::UpdateDoorKeyCount);
    d.RoutineMethod("StartStory", &GameManager::StartStory);
}

// Copies the bases and the authored scene references only. The day count, end flag and pending
// offer are not taken over from the other manager. A new scene reference must be added to this
// list, or copies will lack it.
GameManager::GameManager(const GameManager& other)
    : Singleton<GameManager>(other),
      InteractionHooks::Arming(other),
      screenFader(other.screenFader),
      hudCanvas(other.hudCanvas),
      joySktickCanvas(other.joySktickCanvas),
      hudMain(other.hudMain),
      mainCamera(other.mainCamera),
      scene1(other.scene1),
      scene2(other.scene2),
      gameOverScene(other.gameOverScene),
      Scene1Text(other.Scene1Text),
      Scene2Text(other.Scene2Text),
      mapObject(other.mapObject),
      mapCloseBtn(other.mapCloseBtn) {}

GameInterface* GameManager::uiManager() const {
    return GameInterface::Get();
}

GameInterface* GameManager::CurrentInterface() const {
    return GameInterface::Get();
}

void GameManager::OnCreate() {
    if (GameManager* first = Instance(); first && first != this) {
        eng::Log::Warning("GameManager on {}: {} already runs the level, this one is removed",
                          gameObject().Path(), first->gameObject().Path());
        // The flag makes OnStart and OnUpdate return early should they still run on this object,
        // so a duplicate never starts a story or answers the button.
        m_Duplicate = true;
        eng::Destroy(gameObject());
        return;
    }
    if (eng::Engine* engine = eng::Engine::Current()) {
        // The listener is not taken off in OnDestroy, so it holds a reference and checks that the
        // manager still exists before binding.
        eng::Ref<GameManager> self(this);
        engine->Scenes().AddSceneLoadedListener([self](eng::Scene&) {
            if (GameManager* manager = self.get(); manager && !manager->IsDestroyed())
                manager->BindInterface();
        });
    }
}

void GameManager::OnStart() {
    if (m_Duplicate) return;
    sliderDoorAccessCardCount = 0;
    doorKeyCount = 0;
    specialKeyCount = 0;
    interactionItemName.clear();

    // A registered manager that has been destroyed counts as none, so this one takes its place.
    if (GameManager* other = _instance.get(); !other || other->IsDestroyed()) _instance.Reset(this);
    m_ChestOfDrwers.Reset(eng::FindFirst<ChestOfDrwers>());
    if (!uiManager())
        eng::Log::Warning("GameManager on {}: no interface manager, days, keys and end screens are not shown",
                          gameObject().Path());
    // The scene-loaded listener may have bound the interface already; this covers a manager that
    // started without that call and avoids attaching twice.
    if (!m_Bound) BindInterface();

    // Play is switched off and the first story scene shown before anything else, so StartGame has
    // one known state to undo.
    SetCanvasesEnabled(false);
    SetActive(hudMain, false);
    SetCameraEnabled(false);
    StartRoutine("StartStory");
    SetActive(Scene1Text, false);
    SetActive(Scene2Text, false);
    SetActive(scene1, true);
    SetActive(scene2, false);
    // The level opens on day 1: the story is skipped at once.
    SkipIntro();
}

void GameManager::OnDestroy() {
    // Only the registered manager clears the registration; a removed duplicate must leave the
    // first one's in place.
    if (_instance.get() == this) _instance.Reset();
}

void GameManager::OnUpdate() {
    if (m_Duplicate || gameFinished) return;
    if (eng::Input::GetButtonDown("Interact")) CheckInteraction();
}

// The player is looked up anew on each bind, because a scene load can bring a different one. Null
// is passed on to the interface when the level has no player.
void GameManager::BindInterface() {
    m_CurrentPlayer.Reset(eng::FindFirst<Player>());
    m_Bound = true;
    if (GameInterface* ui = CurrentInterface()) ui->AttachToPlayer(m_CurrentPlayer.get());
}

// Plays the two story scenes in 12 seconds: first text at 2, black at 5, scene change at 7, second
// text at 8, black again at 10, game at 12. It begins with a wait, so a SkipIntro right after the
// start stops it before it has changed anything.
eng::Routine GameManager::StartStory() {
    co_await eng::WaitSeconds{2};
    SetActive(Scene1Text, true);
    co_await eng::WaitSeconds{3};
    if (GameInterface* ui = uiManager()) ui->FadeOutScreen();
    SetActive(Scene1Text, false);
    co_await eng::WaitSeconds{2};
    // The scenes are exchanged between the fade to black and the fade back, so the change is not
    // seen.
    SetActive(scene1, false);
    SetActive(scene2, true);
    if (GameInterface* ui = uiManager()) ui->FadeInScreen();
    co_await eng::WaitSeconds{1};
    SetActive(Scene2Text, true);
    co_await eng::WaitSeconds{2};
    if (GameInterface* ui = uiManager()) ui->FadeOutScreen();
    co_await eng::WaitSeconds{1};
    SetActive(Scene2Text, false);
    co_await eng::WaitSeconds{1};
    if (GameInterface* ui = uiManager()) ui->FadeInScreen();
    StartGame();
}

void GameManager::SkipIntro() {
    if (GameInterface* ui = uiManager()) ui->FadeInScreen();
    // Stopped before StartGame runs; a story left running would call StartGame again at its end
    // and count an extra day.
    StopRoutine("StartStory");
    StartGame();
}

// Undoes the story state whichever way it ended. Each call also moves on one day through
// ShowCurrentDay, so it must run once per game.
void GameManager::StartGame() {
    if (GameInterface* ui = uiManager()) ui->SetSkipIntroButtonActive(false);
    SetCanvasesEnabled(true);
    SetActive(hudMain, true);
    SetCameraEnabled(true);
    SetActive(Scene1Text, false);
    SetActive(Scene2Text, false);
    SetActive(scene1, false);
    SetActive(scene2, false);
    ShowCurrentDay();
}

void GameManager::StartGame(int) {}

void GameManager::ShowCurrentDay() {
    // Raised before the text is made: a count of 0 gives "Day 1". Whoever calls this starts a new
    // day; it does not just redraw the banner.
    ++dayCount;
    const std::string text = "Day " + std::to_string(dayCount);
    eng::Log::Info("{}", text);
    if (GameInterface* ui = uiManager()) ui->ShowDay(text);
    Invoke("HideDay", kDayBannerTime);
}

void GameManager::HideDay() {
    if (GameInterface* ui = uiManager()) ui->HideDay();
}

// Moves the player to a random spawn point and then decides how the game goes on. Days pass freely
// while dayCount is below kFreeDays: if that were 3, calls on days 1 and 2 would show days 2 and
// 3, and the call on day 3 would open the offer.
void GameManager::SetPlayerPosition() {
    Player* player = CurrentPlayer();
    if (!player) player = eng::FindFirst<Player>();
    if (player) {
        eng::Transform& root = player->transform();
        if (const PlayerSpawnPoints* points = eng::FindFirst<PlayerSpawnPoints>()) {
            const eng::Vector3 position = points->GetRandomSpawnPoint();
            // A zero position is taken as no spawn point: the player stays where it is but still
            // gets the new rotation.
            if (position != eng::Vector3(0)) root.SetPosition(position);
            root.SetRotation(points->GetRandomRotation());
        }
    } else {
        eng::Log::Warning("GameManager: no Player in the level to move to a spawn point");
    }
    // Checked only after the move, so a finished game still places the player but starts no day
    // and makes no offer.
    if (gameFinished) return;
    if (dayCount < kFreeDays) {
        ShowCurrentDay();
        return;
    }
    eng::Log::Info("Gameover, now show end screen");
    // Opens the way for one WatchVideoSuccess. The day it grants leaves dayCount at or above
    // kFreeDays, so the next call here makes the offer again.
    m_OfferPending = true;
    if (GameInterface* ui = uiManager()) ui->SetAddDayPanelActive(true);
}

void GameManager::WatchVideoSuccess() {
    // Only an open offer grants a day: a late or repeated reward after the end changes nothing.
    if (gameFinished || !m_OfferPending) return;
    // Cleared before the day starts, so one offer grants one day.
    m_OfferPending = false;
    if (GameInterface* ui = uiManager()) ui->SetAddDayPanelActive(false);
    ShowCurrentDay();
}

void GameManager::CloseWatchVideo() {
    if (gameFinished) return;
    // From here on OnUpdate ignores the button, and a later win, video reward or second close
    // returns at once: whichever ending comes first stands.
    gameFinished = true;
    m_OfferPending = false;
    eng::Log::Info("Game over on day {}", dayCount);
    if (GameInterface* ui = uiManager()) {
        ui->SetGameOverPanelActive(true);
        ui->SetAddDayPanelActive(false);
    }
    SetCameraEnabled(false);
    SetActive(gameOverScene, true);
    SetCanvasesEnabled(false);
    SetActive(hudMain, false);
}

void GameManager::ShowGameWin() {
    if (gameFinished) return;
    gameFinished = true;
    m_OfferPending = false;
    eng::Log::Info("The player escaped on day {}", dayCount);
    if (GameInterface* ui = uiManager()) {
        ui->SetGameWinPanelActive(true);
        ui->SetAddDayPanelActive(false);
    }
    SetCameraEnabled(false);
    // The first story scene serves as the backdrop of the win panel, now that the main camera is
    // off.
    SetActive(scene1, true);
    SetCanvasesEnabled(false);
    SetActive(hudMain, false);
}

// Writes only the newest digit: a count of 2 puts secondNumber into slot 2. The count and the
// digit must therefore be set before the call; a count outside 1 to 3 writes nothing.
void GameManager::CollectNumber() {
    GameInterface* ui = uiManager();
    if (!ui) return;
    if (collectedNumberCount == 1) ui->ShowNumber(1, firstNumber);
    if (collectedNumberCount == 2) ui->ShowNumber(2, secondNumber);
    if (collectedNumberCount == 3) ui->ShowNumber(3, thirdNumber);
}

// Clears what the player carries and the armed item name. The day, the code digits and the end
// flag keep their values.
void GameManager::ResetAllValues() {
    sliderDoorAccessCardCount = 0;
    doorKeyCount = 0;
    specialKeyCount = 0;
    interactionItemName.clear();
}

void GameManager::Quit() {
    eng::App::RequestQuit();
}

void GameManager::Ineteract() {
    if (Player* player = CurrentPlayer()) player->WantsToInteract.Set(eng::Input::GetButton("Interact"));
    eng::Log::Info("Interact");
}

// `num` is a change, not a total: 1 adds a key and -1 takes one away. Going through
// SetDoorKeyCount keeps the counter on screen in step.
void GameManager::UpdateDoorKeyCount(int num) {
    SetDoorKeyCount(doorKeyCount + num);
}

void GameManager::SetDoorKeyCount(int count) {
    doorKeyCount = count;
    if (GameInterface* ui = uiManager()) ui->ShowDoorKeyCount(doorKeyCount);
}

void GameManager::UpdateSpecialKeyCount() {
    // Icons count from 0, so the first key (count 1) shows icon 0. The count must be raised before
    // this call.
    if (GameInterface* ui = uiManager()) ui->SetKey(specialKeyCount - 1);
}

// An empty name matches no row, so another press does nothing until an item is armed again.
// currentItem is left as it is.
void GameManager::Disarm() {
    interactionItemName.clear();
    if (GameInterface* ui = uiManager()) ui->SetInteractionText("");
}

void GameManager::SetCanvasesEnabled(bool enabled) {
    if (eng::Canvas* canvas = hudCanvas.get()) canvas->SetEnabled(enabled);
    if (eng::Canvas* canvas = joySktickCanvas.get()) canvas->SetEnabled(enabled);
}

void GameManager::SetCameraEnabled(bool enabled) {
    if (eng::Camera* camera = mainCamera.get()) camera->SetEnabled(enabled);
}

// The dispatch: what the interact button does for each armed item name.
struct GameManager::Row {
    std::string_view itemName;
    // A plain function pointer: the rows are lambdas without captures and get all they work on
    // through these arguments.
    void (*run)(GameManager& manager, eng::GameObject* target, std::string_view itemName);
};

namespace {

// A collectable already taken is gone from the scene; it is never taken twice.
bool Collectable(eng::GameObject* object, std::string_view itemName, const char* what) {
    if (!object) {
        eng::Log::Warning("GameManager: \"{}\" is armed without {}", itemName, what);
        return false;
    }
    // An item already taken fails without a warning, unlike a missing one, which points to a
    // mistake in the level.
    return object->ActiveInHierarchy();
}

}  // namespace

// Rows that run before CheckInteraction logs the name. Names must match exactly, capitals
// included. Each row is a member of the manager's own table type, and a new item needs a row in
// just one of the two tables.
const GameManager::Row GameManager::kBeforeLog[] = {
    {"Drawer1",
     [](GameManager& m, eng::GameObject* t, std::string_view n) {
         if (ChestOfDrwers* chest = PropOn<ChestOfDrwers>(t, n, "ChestOfDrwers", true)) chest->CheckDoor1();
         // Read after the drawer call, so a name changed by that call is the one the prompt shows.
         if (GameInterface* ui = m.uiManager()) ui->SetInteractionText(m.interactionItemName);
     }},
    {"Drawer2",
     [](GameManager& m, eng::GameObject* t, std::string_view n) {
         if (ChestOfDrwers* chest = PropOn<ChestOfDrwers>(t, n, "ChestOfDrwers", true)) chest->CheckDoor2();
         if (GameInterface* ui = m.uiManager()) ui->SetInteractionText(m.interactionItemName);
     }},
    {"Drawer3",
     [](GameManager& m, eng::GameObject* t, std::string_view n) {
         if (ChestOfDrwers* chest = PropOn<ChestOfDrwers>(t, n, "ChestOfDrwers", true)) chest->CheckDoor3();
         if (GameInterface* ui = m.uiManager()) ui->SetInteractionText(m.interactionItemName);
     }},
    {"Door_Slider",
     [](GameManager& m, eng::GameObject* t, std::string_view n) {
         if (DoorSlider* door = PropOn<DoorSlider>(t, n, "DoorSlider")) door->OpenDoor();
         if (GameInterface* ui = m.uiManager()) ui->SetInteractionText(m.interactionItemName);
     }},
    {"DoorNormal",
     [](GameManager&, eng::GameObject* t, std::string_view n) {
         if (DoorNormal* door = PropOn<DoorNormal>(t, n, "DoorNormal")) door->OpenDoor();
     }},
    {"AccessCard",
     [](GameManager& m, eng::GameObject* t, std::string_view n) {
         if (!Collectable(t, n, "a card")) return;
         ++m.sliderDoorAccessCardCount;
         // Hiding the card is what marks it as taken: Collectable refuses it from now on, so it
         // cannot be counted twice.
         t->SetActive(false);
         m.Disarm();
     }},
};

const GameManager::Row GameManager::kAfterLog[] = {
    {"Chest_Main",
     [](GameManager&, eng::GameObject* t, std::string_view n) {
         if (ChestBox* chest = PropOn<ChestBox>(t, n, "ChestBox")) chest->OpenChest();
     }},
    {"Chest_Gold",
     [](GameManager&, eng::GameObject* t, std::string_view n) {
         if (ChestBoxNormal* chest = PropOn<ChestBoxNormal>(t, n, "ChestBoxNormal")) chest->OpenChest();
     }},
    {"chestBoxNumber",
     [](GameManager&, eng::GameObject* t, std::string_view n) {
         if (ChestBox* chest = PropOn<ChestBox>(t, n, "ChestBox")) chest->CollectNumber();
     }},
    {"MainDoor",
     [](GameManager&, eng::GameObject* t, std::string_view n) {
         if (MainDoor* door = PropOn<MainDoor>(t, n, "MainDoor")) door->OpenDoor();
     }},
    {"SpecialKey",
     [](GameManager& m, eng::GameObject* t, std::string_view n) {
         if (!Collectable(t, n, "a key")) return;
         // Raised first, because UpdateSpecialKeyCount works out the icon from the new count.
         ++m.specialKeyCount;
         t->SetActive(false);
         m.UpdateSpecialKeyCount();
         m.Disarm();
     }},
    {"DoorKey",
     [](GameManager& m, eng::GameObject* t, std::string_view n) {
         if (!Collectable(t, n, "a key")) return;
         m.UpdateDoorKeyCount(1);
         t->SetActive(false);
         m.Disarm();
     }},
    {"Drawer",
     [](GameManager&, eng::GameObject* t, std::string_view n) {
         if (DrawerRandom* drawer = PropOn<DrawerRandom>(t, n, "DrawerRandom")) drawer->OpenDrawer();
     }},
    {"axe",
     [](GameManager& m, eng::GameObject* t, std::string_view n) {
         if (!Collectable(t, n, "an axe")) return;
         DrawerRandom* drawer = PropOn<DrawerRandom>(t, n, "DrawerRandom", true);
         ExitDoorSetup* controller = Controller(n);
         // Both the drawer and the controller are found before anything changes, so if one is
         // missing the axe is not collected and stays armed.
         if (!drawer || !controller) return;
         drawer->CollectAxe();
         controller->axeCollected = true;
         m.Disarm();
     }},
    {"plank",
     [](GameManager&, eng::GameObject*, std::string_view n) {
         // The target is not needed here: the controller is asked to check for the axe, whose flag
         // the "axe" row sets.
         if (ExitDoorSetup* controller = Controller(n)) controller->CheckAxe();
     }},
    {"generatorSwitch",
     [](GameManager&, eng::GameObject*, std::string_view n) {
         if (ExitDoorSetup* controller = Controller(n)) controller->SwitchOffGenerator();
     }},
    {"MainDoorKey",
     [](GameManager& m, eng::GameObject* t, std::string_view n) {
         // The key's parent is hidden, not the key alone. Without a target the holder is null too,
         // and Collectable gives the warning; a key without a parent is reported by both lines
         // below.
         eng::GameObject* holder = t ? t->Parent() : nullptr;
         if (t && !holder) eng::Log::Warning("GameManager: \"{}\": {} has no parent to hide", n, t->Path());
         if (!Collectable(holder, n, "a key holder")) return;
         ExitDoorSetup* controller = Controller(n);
         // Leaves before the holder is hidden: without a controller to record the key, it would
         // vanish and be lost.
         if (!controller) return;
         holder->SetActive(false);
         controller->mainDoorKeyCollected = true;
         m.Disarm();
     }},
    {"GeneratorDoorKey",
     [](GameManager& m, eng::GameObject* t, std::string_view n) {
         eng::GameObject* holder = t ? t->Parent() : nullptr;
         if (t && !holder) eng::Log::Warning("GameManager: \"{}\": {} has no parent to hide", n, t->Path());
         // Works as for the main door key: once the holder is inactive, a second press ends here.
         if (!Collectable(holder, n, "a key holder")) return;
         ExitDoorSetup* controller = Controller(n);
         if (!controller) return;
         holder->SetActive(false);
         controller->generatorKeyCollected = true;
         m.Disarm();
     }},
    {"GeneratorDoor",
     [](GameManager&, eng::GameObject*, std::string_view n) {
         eng::Log::Info("generator Door");
         if (ExitDoorSetup* controller = Controller(n)) controller->OpenGeneratorDoor();
     }},
    {"lock",
     [](GameManager&, eng::GameObject*, std::string_view n) {
         if (ExitDoorSetup* controller = Controller(n)) controller->CheckLock();
     }},
    {"DoorLockCode",
     [](GameManager& m, eng::GameObject* t, std::string_view n) {
         if (!Collectable(t, n, "a code")) return;
         ChestBox* chest = PropOn<ChestBox>(t, n, "ChestBox", true);
         ExitDoorSetup* controller = Controller(n);
         // As with the axe, nothing is taken unless both are there. The chest is searched for
         // above the code, whereas "chestBoxNumber" expects it on the target itself.
         if (!chest || !controller) return;
         chest->CollectNumber();
         t->SetActive(false);
         controller->doorLockCodeCollected = true;
         m.Disarm();
     }},
    {"MainDoorEscape",
     [](GameManager&, eng::GameObject*, std::string_view n) {
         if (ExitDoorSetup* controller = Controller(n)) controller->CheckMainDoorToOpen();
     }},
};

void GameManager::CheckInteraction() {
    // Copies: a row may change the armed name and target while it runs.
    const std::string itemName = interactionItemName;
    eng::GameObject* target = currentItem.get();
    // Compared with the copy, so a row that disarms the item or arms another does not set off a
    // second row in the same press. No name occurs twice in the tables, so a press runs one row at
    // most.
    for (const Row& row : kBeforeLog)
        if (row.itemName == itemName) row.run(*this, target, itemName);
    eng::Log::Info("name {}", itemName);
    for (const Row& row : kAfterLog)
        if (row.itemName == itemName) row.run(*this, target, itemName);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::GameManager, "Tavrin::GameManager");
