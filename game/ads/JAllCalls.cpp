#include "game/ads/JAllCalls.h"

#include "engine/core/Log.h"
#include "game/ads/JAdController.h"

void JAllCalls::ShowAdAt(eJAdsPage page, float xval, float yval) {
    if (JAdController* controller = JAdController::instance.get())
        controller->ShowAd(NameOf(page), xval, yval);
}

// The banner and the exit page have no service in the game yet; until they do, these calls do nothing.
void JAllCalls::ShowBanner() {}
void JAllCalls::HideBanner() {}
void JAllCalls::ShowExitPage2() {}
void JAllCalls::HideAll() {}

void JAllCalls::ShowRewardedVideo() {
    eng::Log::Info("Rewarded video asked for: no video network is wired in, no reward follows");
}
