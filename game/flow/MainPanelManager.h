#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class GameObject;
class Slider;
class Text;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

class BrushSplash;

// The main menu: switches its full-screen panels (index 0 is home), keeps the two sensitivity
// sliders in the settings store, asks for the menu's ads, and starts the story.
class MainPanelManager : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<MainPanelManager>& d);
    static constexpr float kLookDefault = 3;
    static constexpr float kAimDefault = 1;
    static constexpr float kPanelAdDelay = 0.45f;

    static inline eng::Ref<MainPanelManager> instance;
    // Lasts until the game quits: coming back to the menu skips its splash.
    static inline bool splashShown = false;

    eng::Ref<eng::GameObject> loadingCanvas;
    std::vector<eng::Ref<eng::GameObject>> panels;
    // Drawn behind the home panel only: the blurred backdrop.
    eng::Ref<eng::GameObject> homeBlurManager;
    int currentPanelIndex = 0;
    bool enableBrushAnimation = true;
    bool enableHomeBlur = true;
    eng::Ref<eng::GameObject> currentPanel, nextPanel;
    // The brush strokes of the leaving and the arriving panel, when they have one.
    eng::Ref<BrushSplash> currentBrush, nextBrush;
    std::string panelFadeIn = "Panel In";
    std::string panelFadeOut = "Panel Out";
    eng::Ref<eng::Slider> sensitivitySlider, AimSlider;
    eng::Ref<eng::Text> coinsText;
    std::string rewardType;
    std::string moreGamesUrl = "https://play.google.com/store/apps/details?id=com.gloamwick.game";

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void ValueChangeCheck();
    void ValueChangeCheckAim();
    void PanelAnim(int newPanel);
    void NextPage();
    void PrevPage();
    void OpenFirstTab();
    void OnContinue();
    void OnMoreGames();
    void ExitGame();
    void ShowStartAds();
    void ShowStartAdsWIthDelay();
    void UpdateCoins();
    void CallBackWatchVideo() {}

private:
    eng::GameObject* PanelAt(int index) const;
    void PanelIn(eng::GameObject* panel);
    void PanelOut(eng::GameObject* panel);
    void Blur();
    void Brushes(eng::GameObject* leaving, eng::GameObject* arriving);
};

}  // namespace Tavrin
