#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ads/eJAdsPage.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// The one door from game code to ads and the phone's services. Each call goes to the service that
// handles it when that service exists, and does nothing otherwise.
class JAllCalls : public eng::Component {
public:
    static inline eng::Ref<JAllCalls> instance;
    static inline bool isBannerShowned = false, showingDefaultRate = false;
    static inline int rateCounter = 0, bigAdShownedCount = 0;
    static inline bool isTestMode = false, isTestBuyStoreMode = false;

    // Age.
    static int GetAge();
    static void SetAge(int value);

    // Ads.
    static void ShowAdAt(eJAdsPage page, float xval, float yval);
    static void ShowAdvanceAd();
    static void ShowLoadingAds();
    static void ShowDirectAds();
    static void ShowBanner();
    static void HideBanner();
    // Asks for a rewarded video (the extra-day offer); a finished video comes back as CallBackVideo.
    static void ShowRewardedVideo();
    // Every network's reward: restarts the rewarded interval and hands the reward to the screen
    // that asked for it.
    static void CallBackVideo();
    static bool IsAdsDisable();
    static void ShowCSmallBanner();
    static void ShowBigAd();
    static void ShowNewsAd();
    static bool IsNewsAdsAvailable();
    static void ShowMoreGames();
    static void HideAll();
    static void ShowExitPage();
    static void ShowExitPage2();
    static void ShowFreeCredit();

    // Rating.
    static void LoadDefaultRateDesign();
    static void OnRate();
    static void ErrorLoadingRate();
    static void LoadedDefaultRating();
    static int RatePopUpShownedCount();
    static void SetRatePopUpShownedCount(int value);

    // Game services.
    static void SignInGoogle();
    static bool IsConnectedWithGoogle();
    static void CallBackSignInGoogle();
    static void SignOutGoogle() {}
    static void ShowLeaderboard();
    static void ShowAchivements();
    static void SubmitScore(long score);
    static void UnlockAchivments(int n);

    // Social and sharing.
    static void Share();
    static void OnWhatsAppShare();
    static void LikeFBPage();
    static bool IsConnectedWithFacebook() { return false; }

    // Credits: the player leaves the game to share or subscribe and is judged on return by how
    // long they were away (real time: game time stops or slows while the game is in the background).
    static inline std::string freeCreditType;
    static inline double nativeOutTime = 0;
    static inline int subscriptionCount = 0;
    int whatsAppNCount = 0, whatsAppGCount = 0;
    static void WhatsAppNormalShareToGetCoins();
    static void WhatsAppGroupShareToGetCoins();
    static void OnYoutubeSubscribeClick();
    static void OnYoutubeSubscribeBy() { OnYoutubeSubscribeClick(); }
    static void SetSubscriptionOnOverCount();
    // The clock credits are judged by (seconds); tests replace it.
    static inline double (*realClock)() = nullptr;
    static double RealNow();
    void OnFocusChanged(bool focused) override;

    // Messages.
    static void ToastMessage(std::string_view msg);

    // The store page of this game.
    static std::string StorePage();

    // What the sign-in page does when the player accepts the terms: records it and starts the networks.
    static void AcceptTerms();

    static void Describe(eng::TypeBuilder<JAllCalls>& d);
    void OnCreate() override;
    void OnDestroy() override;
};
