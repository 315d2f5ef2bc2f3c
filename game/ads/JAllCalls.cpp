#include "game/ads/JAllCalls.h"

#include "game/ads/JAdController.h"

void JAllCalls::ShowAdAt(eJAdsPage page, float xval, float yval) {
    if (JAdController* controller = JAdController::instance.get())
        controller->ShowAd(NameOf(page), xval, yval);
}
