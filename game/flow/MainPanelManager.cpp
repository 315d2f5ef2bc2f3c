/*
 * Drives the main menu around currentPanelIndex, which selects the visible panel and decides
 * whether the home backdrop shows. PanelAnim jumps to any panel, while NextPage and PrevPage step
 * by one; each hides the old panel, shows the new one, plays the brushes and finally refreshes the
 * backdrop. Slider changes are written straight to the settings store, from which OnStart fills
 * the sliders. OnContinue leaves the menu for either the saved level or the story.
 */
#include "game/flow/MainPanelManager.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Screen.h"
#include "engine/net/LinkOpener.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/JAllCalls.h"
#include "game/flow/DailyReward.h"
#include "game/flow/SceneFlow.h"
#include "game/menu/BrushSplash.h"
#include "game/save/LevelSaver.h"

namespace Tavrin {

void MainPanelManager::Describe(eng::TypeBuilder<MainPanelManager>& d) {
    d.Field("loadingCanvas", &MainPanelManager::loadingCanvas);
    d.Field("panels", &MainPanelManager::panels);
    d.Field("homeBlurManager", &MainPanelManager::homeBlurManager);
    d.Field("currentPanelIndex", &MainPanelManager::currentPanelIndex);
    d.Field("enableBrushAnimation", &MainPanelManager::enableBrushAnimation);
    d.Field("enableHomeBlur", &MainPanelManager::enableHomeBlur);
    d.Field("currentPanel", &MainPanelManager::currentPanel);
    d.Field("nextPanel", &MainPanelManager::nextPanel);
    d.Field("currentBrush", &MainPanelManager::currentBrush);
    d.Field("nextBrush", &MainPanelManager::nextBrush);
    d.Field("panelFadeIn", &MainPanelManager::panelFadeIn);
    d.Field("panelFadeOut", &MainPanelManager::panelFadeOut);
    d.Field("sensitivitySlider", &MainPanelManager::sensitivitySlider);
    d.Field("AimSlider", &MainPanelManager::AimSlider);
    d.Field("coinsText", &MainPanelManager::coinsText);
    d.Field("rewardType", &MainPanelManager::rewardType);
    d.Field("moreGamesUrl", &MainPanelManager::moreGamesUrl);
    d.Method("ValueChangeCheck", &MainPanelManager::ValueChangeCheck);
    d.Method("ValueChangeCheckAim", &MainPanelManager::ValueChangeCheckAim);
    d.Method("PanelAnim", &MainPanelManager::PanelAnim);
    d.Method("NextPage", &MainPanelManager::NextPage);
    d.Method("PrevPage", &MainPanelManager::PrevPage);
    d.Method("OpenFirstTab", &MainPanelManager::OpenFirstTab);
    d.Method("OnContinue", &MainPanelManager::OnContinue);
    d.Method("OnMoreGames", &MainPanelManager::OnMoreGames);
    d.Method("ExitGame", &MainPanelManager::ExitGame);
    d.Method("ShowStartAds", &MainPanelManager::ShowStartAds);
    d.Method("ShowStartAdsWIthDelay", &MainPanelManager::ShowStartAdsWIthDelay);
    d.Method("UpdateCoins", &MainPanelManager::UpdateCoins);
    d.Method("CallBackWatchVideo", &MainPanelManager::CallBackWatchVideo);
}

void MainPanelManager::OnCreate() {
    instance.Reset(this);
    eng::Screen::SetNeverSleep(true);
}

void MainPanelManager::OnDestroy() {
    // Clears the shared reference only while it still points here, so a menu that has registered
    // itself since keeps its place.
    if (instance.get() == this) instance.Reset(nullptr);
}

void MainPanelManager::OnStart() {
    // Defaults are written only when the key is absent, so the player's own values survive. This
    // comes before the sliders are set, so the store already holds a value when they change.
    if (!eng::Settings::HasKey("senX")) eng::Settings::SetFloat("senX", kLookDefault);
    if (!eng::Settings::HasKey("aimS")) eng::Settings::SetFloat("aimS", kAimDefault);
    if (eng::Slider* s = sensitivitySlider.get()) s->SetValue(eng::Settings::GetFloat("senX", kLookDefault));
    if (eng::Slider* s = AimSlider.get()) s->SetValue(eng::Settings::GetFloat("aimS", kAimDefault));
    // Only the current panel shows; the others wait for their buttons.
    for (int i = 0; i < static_cast<int>(panels.size()); ++i)
        if (eng::GameObject* p = PanelAt(i)) p->SetActive(i == currentPanelIndex);
    currentPanel.Reset(PanelAt(currentPanelIndex));
    // The panel is already active from the loop above; this call plays its entrance animation.
    PanelIn(currentPanel.get());
    Blur();
    UpdateCoins();
}

// Returns null for an index outside the list as well as for an unset entry, so callers need a
// single null check.
eng::GameObject* MainPanelManager::PanelAt(int index) const {
    if (index < 0 || index >= static_cast<int>(panels.size())) return nullptr;
    return panels[static_cast<size_t>(index)].get();
}

void MainPanelManager::PanelIn(eng::GameObject* panel) {
    if (!panel) return;
    panel->SetActive(true);
    // A panel without an animator, or whose animator has no controller, simply appears without
    // animation.
    if (auto* a = panel->GetComponent<eng::Animator>(); a && a->controller) a->Play(panelFadeIn);
}

void MainPanelManager::PanelOut(eng::GameObject* panel) {
    if (!panel) return;
    if (auto* a = panel->GetComponent<eng::Animator>(); a && a->controller) a->Play(panelFadeOut);
    panel->SetActive(false);
}

void MainPanelManager::Blur() {
    if (!enableHomeBlur) return;
    // Reads currentPanelIndex, so it has to run after the index has changed.
    if (eng::GameObject* blur = homeBlurManager.get()) blur->SetActive(currentPanelIndex == 0);
}

void MainPanelManager::Brushes(eng::GameObject* leaving, eng::GameObject* arriving) {
    if (!enableBrushAnimation) return;
    // A panel without a brush resets the reference to null, so the brush of an earlier switch is
    // not played again.
    currentBrush.Reset(leaving ? leaving->GetComponent<BrushSplash>() : nullptr);
    nextBrush.Reset(arriving ? arriving->GetComponent<BrushSplash>() : nullptr);
    if (BrushSplash* b = currentBrush.get()) b->SplashOut();
    if (BrushSplash* b = nextBrush.get()) b->SplashIn();
}

// Saves the slider's value under the same key that OnStart reads, so the setting is restored the
// next time the menu opens.
void MainPanelManager::ValueChangeCheck() {
    if (eng::Slider* s = sensitivitySlider.get()) {
        eng::Log::Info("{}", s->Value());
        eng::Settings::SetFloat("senX", s->Value());
    }
}

void MainPanelManager::ValueChangeCheckAim() {
    if (eng::Slider* s = AimSlider.get()) {
        eng::Log::Info("{}", s->Value());
        eng::Settings::SetFloat("aimS", s->Value());
    }
}

// Jumps to a panel by index. Asking for the one already shown does nothing, so its animation and
// ad do not repeat.
void MainPanelManager::PanelAnim(int newPanel) {
    if (newPanel == currentPanelIndex) return;
    eng::GameObject* arriving = PanelAt(newPanel);
    // Checked before any state changes: a bad index or an empty entry leaves the present panel
    // showing and the index untouched.
    if (!arriving) {
        eng::Log::Warning("main menu: there is no panel {}", newPanel);
        return;
    }
    // Taken before the index moves on. After the call currentPanel therefore holds the panel just
    // left and nextPanel the one now showing.
    currentPanel.Reset(PanelAt(currentPanelIndex));
    currentPanelIndex = newPanel;
    nextPanel.Reset(arriving);
    eng::Log::Info("Panel in {}", arriving->Name());
    const std::string& name = arriving->Name();
    // The ad is chosen by the panel object's name, not its index. Renaming one of these objects in
    // the scene stops its ad, while reordering the panels does not; panels with other names ask
    // for none.
    if (name == "Settings") {
        eng::Log::Info("Ad At {}", name);
        JAllCalls::ShowAdAt(eJAdsPage::settings, kPanelAdDelay, kPanelAdDelay);
    } else if (name == "Play Story") {
        JAllCalls::ShowAdAt(eJAdsPage::levelSel, kPanelAdDelay, kPanelAdDelay);
        eng::Log::Info("Ad At {}", name);
    } else if (name == "Help" || name == "Exit Game") {
        JAllCalls::ShowAdAt(eJAdsPage::other, kPanelAdDelay, kPanelAdDelay);
        eng::Log::Info("Ad At {}", name);
    }
    PanelOut(currentPanel.get());
    PanelIn(arriving);
    Brushes(currentPanel.get(), arriving);
    Blur();
}

void MainPanelManager::NextPage() {
    // The last panel stops here: with four panels, index 3 is greater than 2. The cast to int
    // matters for an empty list, where an unsigned size minus 2 would wrap to a huge number and
    // let the step through.
    if (currentPanelIndex > static_cast<int>(panels.size()) - 2) return;
    // Kept from before the step, because the brushes need the old panel after the index has
    // changed. Unlike PanelAnim, stepping asks for no ad.
    eng::GameObject* leaving = PanelAt(currentPanelIndex);
    PanelOut(leaving);
    ++currentPanelIndex;
    PanelIn(PanelAt(currentPanelIndex));
    Brushes(leaving, PanelAt(currentPanelIndex));
    Blur();
}

void MainPanelManager::PrevPage() {
    // Home is the first panel, so there is no wrap to the last one.
    if (currentPanelIndex < 1) return;
    eng::GameObject* leaving = PanelAt(currentPanelIndex);
    PanelOut(leaving);
    --currentPanelIndex;
    PanelIn(PanelAt(currentPanelIndex));
    Brushes(leaving, PanelAt(currentPanelIndex));
    Blur();
}

// Shows whichever panel currentPanelIndex selects, which is home only while the index is 0; other
// panels are not hidden.
void MainPanelManager::OpenFirstTab() {
    currentPanel.Reset(PanelAt(currentPanelIndex));
    PanelIn(currentPanel.get());
    Blur();
}

void MainPanelManager::OnContinue() {
    // Set before either route is taken, since both leave the menu.
    splashShown = true;
    // A run that was saved goes on where it stopped; otherwise the story starts a new one.
    if (LevelSaver::HasSave()) {
        // Raised before the scene change so that the request is already in place when the level
        // starts.
        LevelSaver::resumeRequested = true;
        SceneFlow::LoadThroughLoading("InGame_Gloamwick2");
        return;
    }
    SceneFlow::Load("StoryScene");
}

void MainPanelManager::OnMoreGames() {
    eng::LinkOpener::Open(moreGamesUrl);
}

void MainPanelManager::ExitGame() {
    eng::App::RequestQuit();
}

void MainPanelManager::ShowStartAds() {
    // The method is named by a string, which has to stay in step with the name registered in
    // Describe.
    Invoke("ShowStartAdsWIthDelay", 2);
}

void MainPanelManager::ShowStartAdsWIthDelay() {
    eng::Log::Info("Start ads");
    JAllCalls::LoadDefaultRateDesign();
    JAllCalls::ShowAdvanceAd();
}

// Copies the balance into the text once. OnStart calls it, so a balance that changes while the
// menu is open needs another call to show.
void MainPanelManager::UpdateCoins() {
    if (eng::Text* t = coinsText.get()) t->text = fmt::format("{}", DailyReward::Coins());
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::MainPanelManager, "Tavrin::MainPanelManager");
