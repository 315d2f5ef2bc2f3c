#pragma once
#include "game/ads/eJAdsPage.h"

// The one door from game code to ads and the phone's services. Each call goes to the service that
// handles it when that service exists, and does nothing otherwise.
class JAllCalls {
public:
    static void ShowAdAt(eJAdsPage page, float xval, float yval);
    static void ShowBanner();
    static void HideBanner();
    static void ShowExitPage2();
    static void HideAll();
    // Asks for a rewarded video (the extra-day offer); a finished video comes back as the interface
    // manager's CallBackVideo. No rewarded-video network is wired in yet: the request is logged and
    // nothing is granted.
    static void ShowRewardedVideo();
};
