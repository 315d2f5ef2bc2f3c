/*
 * Keeps one interstitial and one rewarded video in stock for players above the age limit.
 * InitializeAll() starts the SDK and requests both; the SDK's events then move each kind between
 * loading and loaded, and those flags decide whether a load or a show goes ahead. A show uses up
 * the stock, and a show that fails asks for a new load and returns false.
 */
#include "game/ads/JFacebookAds.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/ads/JAds.h"
#include "game/ads/JAllCalls.h"
#include "game/ads/TestAdNetwork.h"

JFacebookAds::JFacebookAds() : m_Sdk(std::make_unique<TestAdNetwork>("Facebook")) {
    Listen();
}

JFacebookAds::~JFacebookAds() = default;

TestAdNetwork* JFacebookAds::TestNetwork() {
    return dynamic_cast<TestAdNetwork*>(m_Sdk.get());
}

void JFacebookAds::SetSdk(std::unique_ptr<AdNetworkSdk> sdk) {
    if (!sdk) return;
    // Replacing the SDK destroys the old one along with its handlers, so they have to be attached
    // again.
    m_Sdk = std::move(sdk);
    Listen();
}

bool JFacebookAds::OldEnough() {
    // Strictly above 13: age 13 is refused, age 14 accepted.
    return JAllCalls::GetAge() > 13;
}

void JFacebookAds::Listen() {
    auto& e = m_Sdk->events;
    e.loaded = [this](AdKind k) {
        if (k == AdKind::Interstitial) {
            isLoadingInt = false;
            isLoadedInt = true;
            didCloseInt = false;
        } else if (k == AdKind::Rewarded) {
            isLoading = false;
            isLoaded = true;
            didClose = false;
        }
    };
    e.failedToLoad = [this](AdKind k, const std::string& error) {
        if (k == AdKind::Interstitial) {
            // Clearing the loading flag lets a later LoadInterstitial() try again; nothing retries
            // from here.
            isLoadingInt = false;
            eng::Log::Info("Interstitial ad failed to load with error: {}", error);
        } else if (k == AdKind::Rewarded) {
            isLoading = false;
            isLoaded = false;
            eng::Log::Info("RewardedVideo ad failed to load with error: {}", error);
        }
    };
    e.closed = [this](AdKind k) {
        if (k == AdKind::Interstitial) didCloseInt = true;
        if (k == AdKind::Rewarded) didClose = true;
    };
    e.rewarded = [this](AdKind) {
        eng::Log::Info("Rewarded Ad completed.");
        JAllCalls::CallBackVideo();
        // The refill goes through because ShowRewardedVideo() cleared isLoaded before showing.
        // Interstitials have no such timer and are refilled by the next show that finds none.
        Invoke("LoadRewardedVideo", 2, [this] { LoadRewardedVideo(); });
    };
}

void JFacebookAds::OnCreate() {
    instance = eng::Ref<JFacebookAds>(this);
}

void JFacebookAds::OnDestroy() {
    eng::Log::Info("RewardedVideoAdTest was destroyed!");
    if (instance.get() == this) instance = {};
}

void JFacebookAds::OnUpdate() {
    m_Sdk->Update(eng::Time::UnscaledDelta());
}

void JFacebookAds::InitializeAll() {
    if (m_InitializeCalled) return;
    m_InitializeCalled = true;
    if (!OldEnough()) return;
    JAds::EnsureLoaded();
    m_Sdk->Initialize(JAds::facebookInterestitialPlacementId);
    // Must be set before the two loads below, since both return at once while it is false.
    isInitialize = true;
    LoadInterstitial();
    LoadRewardedVideo();
}

void JFacebookAds::LoadInterstitial() {
    // At most one load is under way or in stock: a request made while loading, or with an ad
    // already loaded, does nothing.
    if (!isInitialize || !OldEnough() || isLoadingInt || isLoadedInt) return;
    isLoadingInt = true;
    m_Sdk->Load(AdKind::Interstitial, JAds::facebookInterestitialPlacementId, false);
}

void JFacebookAds::LoadRewardedVideo() {
    if (!isInitialize || !OldEnough() || isLoading || isLoaded) return;
    isLoading = true;
    m_Sdk->Load(AdKind::Rewarded, JAds::facebookRewardPlacementId, false);
}

bool JFacebookAds::ShowInterstitialAd() {
    isShownedInterstitial = false;
    if (isLoadedInt) {
        // Cleared before the show because LoadInterstitial() below returns early while it is set,
        // and a refused show must be able to request a replacement.
        isLoadedInt = false;
        isShownedInterstitial = m_Sdk->Show(AdKind::Interstitial);
    }
    if (isShownedInterstitial) return true;
    LoadInterstitial();
    return false;
}

bool JFacebookAds::ShowRewardedVideo() {
    isShownedRewarded = false;
    if (isLoaded) {
        isLoaded = false;
        isShownedRewarded = m_Sdk->Show(AdKind::Rewarded);
    }
    if (isShownedRewarded) return true;
    LoadRewardedVideo();
    return false;
}

ENG_REGISTER_TYPE(JFacebookAds, "JFacebookAds");
