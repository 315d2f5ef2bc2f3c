#include "game/ads/JAllCalls.h"

#include "game/ads/JAdController.h"

void JAllCalls::ShowAdAt(eJAdsPage page, float xval, float yval) {
    if (JAdController* controller = JAdController::instance.get())
        controller->ShowAd(NameOf(page), xval, yval);
}

// The banner, the exit page and the rewarded video have no service in the game yet; until they do,
// these calls do nothing (and a rewarded video never completes).
void JAllCalls::ShowBanner() {}
void JAllCalls::HideBanner() {}
void JAllCalls::ShowExitPage2() {}
void JAllCalls::HideAll() {}
void JAllCalls::ShowRewardedVideo() {}
