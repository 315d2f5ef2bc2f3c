#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace eng

// The ad canvas and its house-advert screens (exit pages, big advert, small banner, more-games
// list, news and free-credit pages). Each show hides the others first. The screens are built here;
// the house-advert components fill their pictures and decide when each is ready.
class JAdsHandler : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<JAdsHandler>& d);
    static inline eng::Ref<JAdsHandler> instance;
    // Whether the device has a network (the desktop always has one unless a test says otherwise).
    static inline bool hasNetwork = true;

    static constexpr int kMoreGameTiles = 6;
    static constexpr int kExitTiles = 4;

    eng::Ref<eng::GameObject> canvas_Ads, adsParent;
    eng::Ref<eng::GameObject> exitPage, exitpage2, bigAd, smallAd, freeCreditPage, newsAdsAvailable,
        newsAdsUnAvailable, moreGameContent, exitPageInfoContent, rectMoreGame;
    bool isShowing = false;
    bool servicesActive = false;
    std::string closeUrl;
    int noOfTimeClose = 0;

    // The pictures the house adverts fill (tappable: each has a Button).
    eng::Ref<eng::Image> exitSprite, featureSprite, bigAdPic, newsAdPic, smallAdPic;
    eng::Ref<eng::Button> checkNowNewsButton;
    std::array<eng::Ref<eng::Image>, kMoreGameTiles> moreGameIcons;
    std::array<eng::Ref<eng::Text>, kMoreGameTiles> moreGameNames;
    std::array<eng::Ref<eng::Image>, kExitTiles> exitPics;
    std::array<eng::Ref<eng::Button>, kExitTiles> downloadPics;

    void ActivateServices();
    // Centres the tiles that have a game in their rows.
    void ArrangeTiles();
    void HideAllToShow();
    void ShowExitPage();
    void ShowExitPage2();
    bool ShowCBigAds();
    bool IsNewsAdsAvailable() const;
    bool CanShowNewsAds() const { return IsNewsAdsAvailable(); }
    void ShowNewsAds();
    void ShowMoreGame();
    void ShowCBannerAds();
    void ChangePositionOfCBanner(const std::string& type);
    void OnCloseBigAd();
    void HideAll();
    void ShowFreeCredit();
    void OpenAppStore();
    void OnShowInfoExitPage();

    // The screen now on the canvas; null when none.
    eng::GameObject* Showing() const;

    // Makes the image open `url` when tapped (dropping what it did before).
    static void SetTap(eng::Image* image, const std::string& url);
    static void SetTap(eng::Button* button, const std::string& url);

    void OnCreate() override;
    void OnDestroy() override;

private:
    void Show(eng::GameObject* screen);
    void Build();
};
