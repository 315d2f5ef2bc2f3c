/*
 * Connects the buttons and panels of the interface with the player, the player input and the game
 * manager. Button handlers set flags on PlayerInput_PC, start activities on the player or pass the
 * request to the manager; the panel and text setters work the other way and show what they are
 * given. AttachToPlayer collects the interface pieces below this object once and takes them
 * through two attachment passes. Targets are tested before use, so a step whose target is absent
 * is skipped.
 */
#include "game/ui/UIManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/MouseMode.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/ads/JAllCalls.h"
#include "game/core/Player.h"
#include "game/player/PlayerInput_PC.h"
#include "game/ui/GameManagerHooks.h"
#include "game/ui/ScreenFader.h"
#include "game/ui/UserInterfaceBehaviour.h"

namespace Tavrin {

namespace {
// The delay after which StartFire's shot flag is taken back.
constexpr float kClickRelease = 0.01f;
// The timing of SetKey: growth runs from 0 to 1, the shrink from 1 to 2 and the flight from 1 to
// 1.5, so the icon lands while it is still shrinking.
constexpr float kKeyGrowScale = 3;
constexpr float kKeyGrowTime = 1;
constexpr float kKeyShrinkDelay = 1;
constexpr float kKeyFlyTime = 0.5f;

// An unset reference is ignored here, which lets the callers below skip their own null checks.
void SetActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.get()) o->SetActive(active);
}

void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (eng::Text* t = text.get()) t->text = value;
}
}  // namespace

void UIManager::Describe(eng::TypeBuilder<UIManager>& d) {
    d.Field("m_Canvas", &UIManager::m_Canvas);
    d.Field("ShowWheel", &UIManager::ShowWheel);
    d.Field("m_ItemWheelKey", &UIManager::m_ItemWheelKey);
    d.Field("interactionText", &UIManager::interactionText);
    d.Field("firstNumberTxt", &UIManager::firstNumberTxt);
    d.Field("secondNumberTxt", &UIManager::secondNumberTxt);
    d.Field("thirdNumberTxt", &UIManager::thirdNumberTxt);
    d.Field("skipIntrobtn", &UIManager::skipIntrobtn);
    d.Field("keys", &UIManager::keys);
    d.Field("keysTweenPose", &UIManager::keysTweenPose);
    d.Field("doorKeyCountTxt", &UIManager::doorKeyCountTxt);
    d.Field("dayPanel", &UIManager::dayPanel);
    d.Field("currentDayTxt", &UIManager::currentDayTxt);
    d.Field("addDayPanel", &UIManager::addDayPanel);
    d.Field("gameoverPanel", &UIManager::gameoverPanel);
    d.Field("gameWinPanel", &UIManager::gameWinPanel);
    d.Field("helpPage", &UIManager::helpPage);
    d.Field("rewardType", &UIManager::rewardType);
    d.Method("Ineteract", &UIManager::Ineteract);
    d.Method("StopInteract", &UIManager::StopInteract);
    d.Method("StartFire", &UIManager::StartFire);
    // StartFire hands this same string to Invoke, so the two must be changed together.
    d.Method("DisableClick", &UIManager::DisableClick);
    d.Method("StartFireContinues", &UIManager::StartFireContinues);
    d.Method("StopFire", &UIManager::StopFire);
    d.Method("Jump", &UIManager::Jump);
    d.Method("Drop", &UIManager::Drop);
    d.Method("CanSprint", &UIManager::CanSprint);
    d.Method("StopCanSprint", &UIManager::StopCanSprint);
    d.Method("Crouch", &UIManager::Crouch);
    d.Method("ChangeFirMode", &UIManager::ChangeFirMode);
    d.Method("Reload", &UIManager::Reload);
    d.Method("CheckZoom", &UIManager::CheckZoom);
    d.Method("CheckHeal", &UIManager::CheckHeal);
    d.Method("ChangeArm", &UIManager::ChangeArm);
    d.Method("ChangeWeapon", &UIManager::ChangeWeapon);
    d.Method("ShowInventoryWheel", &UIManager::ShowInventoryWheel);
    d.Method("SendCurrentWeaponToChoose", &UIManager::SendCurrentWeaponToChoose);
    d.Method("ShowMap", &UIManager::ShowMap);
    d.Method("ShootAxis", &UIManager::ShootAxis);
    d.Method("SkipIntro", &UIManager::SkipIntro);
    d.Method("ShowHelp", &UIManager::ShowHelp);
    d.Method("HideHelp", &UIManager::HideHelp);
    d.Method("ResetGame", &UIManager::ResetGame);
    d.Method("Home", &UIManager::Home);
    d.Method("WatchVideoSuccess", &UIManager::WatchVideoSuccess);
    d.Method("CloseWatchVideoPanel", &UIManager::CloseWatchVideoPanel);
    d.Method("UpdateSpecialKeyCount", &UIManager::UpdateSpecialKeyCount);
    d.Method("UpdateDoorKeyCount", &UIManager::UpdateDoorKeyCount);
    d.Method("SetKey", &UIManager::SetKey);
    d.Method("SetInteractionText", &UIManager::SetInteractionText);
    d.Method("ShowDoorKeyCount", &UIManager::ShowDoorKeyCount);
    d.Method("HideKey", &UIManager::HideKey);
    d.Method("SetSkipIntroButtonActive", &UIManager::SetSkipIntroButtonActive);
    d.Method("ShowDay", &UIManager::ShowDay);
    d.Method("HideDay", &UIManager::HideDay);
    d.Method("SetAddDayPanelActive", &UIManager::SetAddDayPanelActive);
    d.Method("SetGameOverPanelActive", &UIManager::SetGameOverPanelActive);
    d.Method("SetGameWinPanelActive", &UIManager::SetGameWinPanelActive);
    d.Method("FadeOutScreen", &UIManager::FadeOutScreen);
    d.Method("FadeInScreen", &UIManager::FadeInScreen);
    d.Method("CallBackVideo", &UIManager::CallBackVideo);
}

// A copy binds afresh: it collects its own pieces and waits for its own player.
UIManager::UIManager(const UIManager& other)
    : Singleton<UIManager>(other),
      m_Canvas(other.m_Canvas),
      ItemWheel(other.ItemWheel),
      ShowWheel(other.ShowWheel),
      Dragging(other.Dragging),
      DraggingItem(other.DraggingItem),
      OnConsoleOpened(other.OnConsoleOpened),
      m_ItemWheelKey(other.m_ItemWheelKey),
      interactionText(other.interactionText),
      firstNumberTxt(other.firstNumberTxt),
      secondNumberTxt(other.secondNumberTxt),
      thirdNumberTxt(other.thirdNumberTxt),
      skipIntrobtn(other.skipIntrobtn),
      keys(other.keys),
      keysTweenPose(other.keysTweenPose),
      doorKeyCountTxt(other.doorKeyCountTxt),
      dayPanel(other.dayPanel),
      currentDayTxt(other.currentDayTxt),
      addDayPanel(other.addDayPanel),
      gameoverPanel(other.gameoverPanel),
      gameWinPanel(other.gameWinPanel),
      helpPage(other.helpPage),
      rewardType(other.rewardType) {}

GameManagerHooks* UIManager::gameManager() {
    return GameManagerHooks::Find(m_GameManager);
}

PlayerInput_PC* UIManager::PlayerInput() {
    // A search that finds nothing leaves the reference empty, so the next call searches again.
    if (!m_PlayerInput) m_PlayerInput.Reset(eng::FindFirst<PlayerInput_PC>(true));
    return m_PlayerInput.get();
}

// The first manager of the level is the one the game manager and the props talk to.
void UIManager::OnCreate() {
    if (Instance() != this) return;
    // Another live component keeps the registration. An empty reference, an object that is not a
    // component and a destroyed component are replaced, as the static reference can outlast what
    // it names. The cast is tested before IsDestroyed, which would otherwise be called through a
    // null pointer.
    if (GameInterface* registered = GameInterface::instance.get();
        !registered || registered == this || !dynamic_cast<const eng::Component*>(registered) ||
        dynamic_cast<const eng::Component*>(registered)->IsDestroyed())
        GameInterface::instance.Reset(this);
}

void UIManager::OnDestroy() {
    // Only the registered manager clears the reference; another one going away must not unregister
    // it.
    if (GameInterface::instance.get() == this) GameInterface::instance.Reset();
}

void UIManager::OnStart() {
    m_PlayerInput.Reset(eng::FindFirst<PlayerInput_PC>(true));
    // Sampled once at the start; ShootAxis reports this value and not the button's present state.
    m_UseEquipmentAtStart = eng::Input::GetButton("UseEquipment");
    // The level's game manager binds the interface after the load; a room without one (the test
    // rooms) still gets a live interface on its player.
    if (!gameManager() && !Player())
        if (Tavrin::Player* player = eng::FindFirst<Tavrin::Player>()) AttachToPlayer(player);
}

void UIManager::AttachToPlayer(Tavrin::Player* player) {
    // The canvas is switched on before the pieces attach. ScreenFader, for one, runs no routine on
    // an inactive object and would jump to the end of its fade.
    if (eng::Canvas* canvas = m_Canvas.get(); canvas && !canvas->IsActiveAndEnabled()) {
        canvas->SetEnabled(true);
        canvas->gameObject().SetActive(true);
    }
    // Collecting and warning happen on the first attachment only. Later ones reuse the list, so a
    // piece added below this object afterwards is not attached.
    if (!m_Collected) {
        m_Collected = true;
        WarnMissingPieces();
        for (UserInterface::UserInterfaceBehaviour* piece :
             gameObject().GetComponentsInChildren<UserInterface::UserInterfaceBehaviour>(true))
            m_UIBehaviours.emplace_back(piece);
    }
    // Set before the passes, so the new player is already in place while the pieces attach.
    m_Player.Reset(player);
    // Two separate loops: every piece has had OnAttachment before the first one gets
    // OnPostAttachment, where pieces such as the vitals bars subscribe to the player.
    for (auto& piece : m_UIBehaviours)
        if (auto* p = piece.get()) p->OnAttachment();
    for (auto& piece : m_UIBehaviours)
        if (auto* p = piece.get()) p->OnPostAttachment();
}

// An interface authored without one of its pieces still works; the calls that need it do nothing.
void UIManager::WarnMissingPieces() const {
    // Each pair holds the name for the log and whether the piece is missing. For keys, an empty
    // list or a single unset entry is enough, and gives one warning for the whole list.
    const std::pair<const char*, bool> pieces[] = {
        {"m_Canvas", !m_Canvas},
        {"interactionText", !interactionText},
        {"firstNumberTxt", !firstNumberTxt},
        {"secondNumberTxt", !secondNumberTxt},
        {"thirdNumberTxt", !thirdNumberTxt},
        {"doorKeyCountTxt", !doorKeyCountTxt},
        {"keysTweenPose", !keysTweenPose},
        {"dayPanel", !dayPanel},
        {"currentDayTxt", !currentDayTxt},
        {"addDayPanel", !addDayPanel},
        {"gameoverPanel", !gameoverPanel},
        {"gameWinPanel", !gameWinPanel},
        {"helpPage", !helpPage},
        {"keys", keys.empty() || std::any_of(keys.begin(), keys.end(), [](const auto& k) { return !k; })},
    };
    for (const auto& [name, missing] : pieces)
        if (missing)
            eng::Log::Warning("UIManager on {}: no {}; what shows it does nothing", gameObject().Path(),
                              name);
}

// The button is held like the key: the press sets WantsToInteract and keeps it set through the input
// step until the release, so that a hold swaps on a touch screen too.
void UIManager::Ineteract() {
    if (PlayerInput_PC* input = PlayerInput()) input->canInteract = true;
    if (Tavrin::Player* player = Player()) player->WantsToInteract.Set(true);
    eng::Log::Info("Interact");
    // Asked last, when the input flag and the player's wish are already set.
    if (GameManagerHooks* manager = gameManager()) manager->CheckInteraction();
}

void UIManager::StopInteract() {
    if (PlayerInput_PC* input = PlayerInput()) input->canInteract = false;
    // The wish is not simply cleared: if the Interact button is still held while the screen button
    // is released, it stays true.
    if (Tavrin::Player* player = Player()) player->WantsToInteract.Set(eng::Input::GetButton("Interact"));
}

void UIManager::StartFire() {
    // A single shot: the flag goes up now and DisableClick takes it down after 0.01, without
    // waiting for a release. Holding works through StartFireContinues, whose flag stays up until
    // StopFire.
    if (PlayerInput_PC* input = PlayerInput()) input->canShoot = true;
    Invoke("DisableClick", kClickRelease);
}

void UIManager::DisableClick() {
    if (PlayerInput_PC* input = PlayerInput()) input->canShoot = false;
}

void UIManager::StartFireContinues() {
    if (PlayerInput_PC* input = PlayerInput()) input->canShootContinue = true;
}

void UIManager::StopFire() {
    // Clears both flags, so it ends a single shot early too; a DisableClick still pending then
    // finds the flag already down.
    if (PlayerInput_PC* input = PlayerInput()) {
        input->canShoot = false;
        input->canShootContinue = false;
    }
}

void UIManager::Jump() {
    if (Tavrin::Player* player = Player()) player->Jump.TryStart();
}

void UIManager::Drop() {
    if (PlayerInput_PC* input = PlayerInput()) input->DropItem();
}

void UIManager::CanSprint() {
    if (PlayerInput_PC* input = PlayerInput()) input->canSprint = true;
}

void UIManager::StopCanSprint() {
    if (PlayerInput_PC* input = PlayerInput()) input->canSprint = false;
}

void UIManager::Crouch() {
    if (PlayerInput_PC* input = PlayerInput()) input->Crouch();
}

void UIManager::ChangeFirMode() {
    if (Tavrin::Player* player = Player()) player->ChangeFireMode.Try();
}

void UIManager::Reload() {
    if (Tavrin::Player* player = Player()) player->Reload.TryStart();
}

void UIManager::CheckZoom() {
    PlayerInput_PC* input = PlayerInput();
    if (!input) return;
    // Flipped first, so that CheckZoom runs with the new value.
    input->CanZoom = !input->CanZoom;
    input->CheckZoom();
}

void UIManager::CheckHeal() {
    PlayerInput_PC* input = PlayerInput();
    // No healing while the zoom is toggled on. Without an input object there is no zoom to check,
    // and healing is tried anyway.
    if (input && input->CanZoom) return;
    if (Tavrin::Player* player = Player()) player->Healing.TryStart();
}

void UIManager::ChangeArm() {
    if (Tavrin::Player* player = Player()) player->ChangeArms.Try();
}

void UIManager::ChangeWeapon(float weaponValue) {
    // Nothing is switched here; the value is only stored in ScrollValue, and the change depends on
    // what reacts to it.
    if (Tavrin::Player* player = Player()) player->ScrollValue.Set(weaponValue);
}

void UIManager::ShowInventoryWheel() {
    // One button both opens and closes: a second press reverses the first.
    ShowWheel = !ShowWheel;
}

void UIManager::SendCurrentWeaponToChoose() {
    // Lowered before the message goes out, so its listeners already see the wheel as closed.
    ShowWheel = false;
    PointerDown.Send();
    eng::Log::Info("semd");
}

void UIManager::ShowMap() {
    GameManagerHooks* manager = gameManager();
    if (!manager) return;
    eng::GameObject* map = manager->MapObject();
    // Read before the map is toggled, because everything below follows from the old state. A
    // closed map gives false: the map and its close button come on, while the HUD and stick
    // canvases go off. An open map reverses all four.
    const bool wasOpen = map && map->ActiveInHierarchy();
    if (map) map->SetActive(!wasOpen);
    if (eng::Canvas* hud = manager->HudCanvas()) hud->SetEnabled(wasOpen);
    if (eng::Canvas* stick = manager->JoySktickCanvas()) stick->SetEnabled(wasOpen);
    if (eng::GameObject* close = manager->MapCloseBtn()) close->SetActive(!wasOpen);
}

void UIManager::ShootAxis() {
    eng::Log::Info("press{}", m_UseEquipmentAtStart ? "True" : "False");
}

void UIManager::SkipIntro() {
    if (GameManagerHooks* manager = gameManager()) manager->SkipIntro();
}

void UIManager::ShowHelp() {
    // HideHelp undoes these three steps one by one. Both must use the same overlay name, or the
    // overlay would stay marked as open.
    SetActive(helpPage, true);
    eng::Time::SetScale(0);
    eng::MouseMode::SetOverlayOpen("help", true);
}

void UIManager::HideHelp() {
    SetActive(helpPage, false);
    // Sets normal speed outright, not the scale that was in force before the help page opened.
    eng::Time::SetScale(1);
    eng::MouseMode::SetOverlayOpen("help", false);
}

// Reached from pause or help too: the next scene must not start frozen.
void UIManager::ResetGame() {
    eng::Time::SetScale(1);
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return;
    // A restart is a load of the active scene by its own name; with no active scene only the time
    // scale is reset.
    if (eng::Scene* scene = engine->Scenes().Active()) engine->Scenes().RequestLoad(scene->Name());
}

void UIManager::Home() {
    eng::Time::SetScale(1);
    if (eng::Engine* engine = eng::Engine::Current()) engine->Scenes().RequestLoad("Loading");
}

void UIManager::WatchVideoSuccess() {
    // Set before the video is requested, because CallBackVideo grants the reward only when it
    // finds this word.
    rewardType = "Continue";
    JAllCalls::ShowRewardedVideo();
}

void UIManager::CloseWatchVideoPanel() {
    if (GameManagerHooks* manager = gameManager()) manager->CloseWatchVideo();
}

void UIManager::SetInteractionText(const std::string& text) {
    SetText(interactionText, text);
}

// The count lives in the game manager; it calls back ShowDoorKeyCount with the new one.
void UIManager::UpdateDoorKeyCount(int num) {
    // num is a change and not a total: with 3 keys held, -1 sets the count to 2.
    if (GameManagerHooks* manager = gameManager()) manager->SetDoorKeyCount(manager->DoorKeyCount() + num);
}

void UIManager::ShowDoorKeyCount(int count) {
    SetText(doorKeyCountTxt, std::to_string(count));
}

void UIManager::HideKey(int keyNum) {
    // With three icons the valid numbers are 0 to 2; others are ignored.
    if (keyNum < 0 || keyNum >= static_cast<int>(keys.size())) return;
    SetActive(keys[static_cast<size_t>(keyNum)], false);
}

void UIManager::ShowNumber(int slot, int digit) {
    const eng::Ref<eng::Text>* texts[] = {&firstNumberTxt, &secondNumberTxt, &thirdNumberTxt};
    // Slots count from 1 and the array from 0, so slot 2 picks texts[1], the second number.
    // Anything outside 1 to 3 is dropped before the array is indexed.
    if (slot < 1 || slot > 3) return;
    SetText(*texts[slot - 1], std::to_string(digit));
}

void UIManager::SetSkipIntroButtonActive(bool active) {
    SetActive(skipIntrobtn, active);
}

// A banner authored without a state machine just shows and hides.
void UIManager::ShowDay(const std::string& text) {
    // Activated first, so that the animator belongs to an active object when its trigger is set.
    SetActive(dayPanel, true);
    if (eng::GameObject* panel = dayPanel.get())
        if (auto* animator = panel->GetComponent<eng::Animator>()) animator->SetTrigger("fadeIn");
    SetText(currentDayTxt, text);
}

void UIManager::HideDay() {
    eng::GameObject* panel = dayPanel.get();
    if (!panel) return;
    if (auto* animator = panel->GetComponent<eng::Animator>()) {
        // A fadeIn that has not been consumed yet is withdrawn, or the banner could fade in again
        // after being hidden. On this path the panel stays active and the animation does the
        // hiding.
        animator->ResetTrigger("fadeIn");
        animator->SetTrigger("fadeOut");
    } else {
        panel->SetActive(false);
    }
}

void UIManager::SetAddDayPanelActive(bool active) {
    SetActive(addDayPanel, active);
}

void UIManager::SetGameOverPanelActive(bool active) {
    SetActive(gameoverPanel, active);
}

void UIManager::SetGameWinPanelActive(bool active) {
    SetActive(gameWinPanel, active);
}

UserInterface::ScreenFader* UIManager::Fader() {
    // Searches again when the kept fader is unset or destroyed. The null test comes first, as
    // IsDestroyed needs an object; the result may still be null, which both callers check.
    if (!m_Fader || m_Fader->IsDestroyed())
        m_Fader.Reset(gameObject().GetComponentInChildren<UserInterface::ScreenFader>(true));
    return m_Fader.get();
}

void UIManager::FadeOutScreen() {
    if (UserInterface::ScreenFader* fader = Fader()) fader->FadeOutScreen();
}

void UIManager::FadeInScreen() {
    if (UserInterface::ScreenFader* fader = Fader()) fader->FadeInScreen();
}

void UIManager::UpdateSpecialKeyCount() {
    // Turns a count into an index: the third key gives SetKey(2). A count of 0 gives -1, which
    // SetKey ignores.
    if (GameManagerHooks* manager = gameManager()) SetKey(manager->SpecialKeyCount() - 1);
}

// A key beyond the authored icons has nothing to show.
void UIManager::SetKey(int keyNum) {
    if (keyNum < 0 || keyNum >= static_cast<int>(keys.size())) return;
    eng::GameObject* key = keys[static_cast<size_t>(keyNum)].get();
    if (!key) return;
    key->SetActive(true);
    eng::Transform& t = key->transform();
    // Only z is taken from the current scale, so both tweens change just x and y.
    const eng::Vector3 scale = t.LocalScale();
    // Grows the icon to 3 over the first second. The next tween waits out that same second and
    // then brings x and y to 1, whatever they were before.
    eng::Tween::Scale(*key, {kKeyGrowScale, kKeyGrowScale, scale.z}, kKeyGrowTime)
        .SetEase(eng::Ease::OutExpo);
    eng::Tween::Scale(*key, {1, 1, scale.z}, kKeyGrowTime)
        .SetDelay(kKeyShrinkDelay)
        .SetEase(eng::Ease::OutExpo);
    auto* rect = key->GetComponent<eng::UiRect>();
    eng::GameObject* pose = keysTweenPose.get();
    auto* from = pose ? pose->GetComponent<eng::UiRect>() : nullptr;
    // Without a rect or a fly-in point the icon is still shown, grown and shrunk; only the flight
    // is left out.
    if (!rect || !from) return;
    // The icon waits at the fly-in point through the growth, then flies to its own place.
    const eng::Vector2 home = rect->anchoredPosition;
    // Both geometries are taken before the icon is moved, since its own centre must match the home
    // position just read.
    const eng::UiGeometry own = rect->Geometry(), other = from->Geometry();
    // A key without a parent is measured against the screen instead.
    const eng::UiGeometry parent =
        key->Parent() ? eng::UiRect::GeometryOf(*key->Parent()) : eng::UiRect::ScreenGeometry();
    // Moves home by the distance between the two centres, both measured in the parent's space.
    // With home (100, 0), the fly-in centre at (0, 50) and the icon's centre at (90, 10), start is
    // (100 + 0 - 90, 0 + 50 - 10) = (10, 40). Using the difference keeps the offset between the
    // icon's anchored position and its centre.
    const eng::Vector2 start = home + parent.ToLocal(other.toScreen.Apply(other.LocalCenter())) -
                               parent.ToLocal(own.toScreen.Apply(own.LocalCenter()));
    // Placed by hand because the flight begins only after its delay; until then the icon would sit
    // at home.
    rect->anchoredPosition = start;
    // The tween outlives this call, so it captures a reference that is tested at each step and not
    // the bare pointer.
    eng::Ref<eng::UiRect> target(rect);
    eng::Tween::Value(*key, start, home, kKeyFlyTime,
                      [target](eng::Vector2 p) {
                          if (eng::UiRect* r = target.get()) r->anchoredPosition = p;
                      })
        .SetDelay(kKeyShrinkDelay)
        .SetEase(eng::Ease::OutExpo);
}

void UIManager::CallBackVideo() {
    // Only a pending "Continue" is rewarded. The word is cleared afterwards, so a second callback
    // does nothing until WatchVideoSuccess sets it again.
    if (rewardType != "Continue") return;
    if (GameManagerHooks* manager = gameManager()) manager->WatchVideoSuccess();
    rewardType.clear();
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::UIManager, "Tavrin::UIManager");
