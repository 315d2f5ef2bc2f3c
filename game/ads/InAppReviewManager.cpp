/*
 * Plays the store's review flow with a toast in place of the dialog. Rate and LaunchIt only
 * schedule the outcome, and requestError is read when the scheduled call runs.
 */
#include "game/ads/InAppReviewManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/ads/JAllCalls.h"

void InAppReviewManager::OnCreate() {
    instance = eng::Ref<InAppReviewManager>(this);
}

void InAppReviewManager::OnDestroy() {
    if (instance.get() == this) instance = {};
}

// The review information arrives on the next frame, as the store's answer would.
void InAppReviewManager::LaunchIt() {
    Invoke("ReviewInfo", 0, [this] {
        if (!requestError.empty()) {
            eng::Log::Info("Error For App Review is {}", requestError);
            if (!JAllCalls::showingDefaultRate) JAllCalls::ErrorLoadingRate();
        } else {
            ++launches;
            JAllCalls::ToastMessage("[desktop] The store's review dialog would open here");
            // Only a launch is counted here; a failed request adds nothing.
            JAllCalls::SetRatePopUpShownedCount(JAllCalls::RatePopUpShownedCount() + 1);
        }
        // Cleared on both paths, so the next request starts without it.
        JAllCalls::showingDefaultRate = false;
    });
}

ENG_REGISTER_TYPE(InAppReviewManager, "InAppReviewManager");
