/*
 * Requests ads by unit id and shows them through an SDK object that the component owns.
 * InitializeAll() copies the ids from JAds, starts the SDK and requests the first interstitial and
 * rewarded ad. After that the show methods drive everything: each plays a loaded ad, or else
 * requests one for a later call and returns false. The loading flags, cleared by the SDK's events,
 * stop interstitial and rewarded requests from piling up.
 */
#include "game/ads/JGoogleAds.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/ads/JAds.h"
#include "game/ads/JAllCalls.h"
#include "game/ads/TestAdNetwork.h"

JGoogleAds::JGoogleAds() : m_Sdk(std::make_unique<TestAdNetwork>("Google")) {
    Listen();
}

JGoogleAds::~JGoogleAds() = default;

TestAdNetwork* JGoogleAds::TestNetwork() {
    return dynamic_cast<TestAdNetwork*>(m_Sdk.get());
}

void JGoogleAds::SetSdk(std::unique_ptr<AdNetworkSdk> sdk) {
    // Null is ignored because the rest of the class dereferences m_Sdk without a check. A new SDK
    // starts with no handlers of this component, so Listen() runs again.
    if (!sdk) return;
    m_Sdk = std::move(sdk);
    Listen();
}

bool JGoogleAds::ChildDirected() {
    // Age 13 is tagged child-directed, age 14 is not.
    return JAllCalls::GetAge() < 14;
}

void JGoogleAds::Listen() {
    auto& e = m_Sdk->events;
    e.loaded = [this](AdKind k) {
        if (k == AdKind::Interstitial) isInterstitialAdLoading = false;
        if (k == AdKind::Rewarded) {
            isRewardedVideoLoading = false;
            eng::Log::Info("HandleRewardBasedVideoLoaded event received");
        }
    };
    e.failedToLoad = [this](AdKind k, const std::string& error) {
        // A failure frees the flag too; otherwise ShowInterstitialAd() would never request again.
        if (k == AdKind::Interstitial) isInterstitialAdLoading = false;
        if (k == AdKind::Rewarded) {
            isRewardedVideoLoading = false;
            eng::Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: {}", error);
        }
    };
    e.opened = [](AdKind k) {
        if (k != AdKind::Rewarded) return;
        eng::Log::Info("HandleRewardBasedVideoOpened event received");
        eng::Log::Info("HandleRewardBasedVideoStarted event received");
    };
    e.closed = [this](AdKind k) {
        if (k == AdKind::Interstitial) isInterstitialAdLoading = false;  // the shown ad is gone
        if (k == AdKind::Rewarded) eng::Log::Info("HandleRewardBasedVideoClosed event received");
    };
    e.rewarded = [](AdKind) { JAllCalls::CallBackVideo(); };
}

void JGoogleAds::OnCreate() {
    instance = eng::Ref<JGoogleAds>(this);
}

void JGoogleAds::OnDestroy() {
    if (instance.get() == this) instance = {};
}

void JGoogleAds::OnUpdate() {
    // Unscaled time keeps the SDK's clock independent of the game's time scale.
    m_Sdk->Update(eng::Time::UnscaledDelta());
}

void JGoogleAds::InitializeAll() {
    JAds::EnsureLoaded();
    appId = JAds::googleAndroidAppId;
    bannerId = JAds::googleAndroidBannerId;
    m_Sdk->Initialize(appId);
    // Both unit ids have to be set before the requests below, which pass them to the SDK.
    interstitialUnitId = JAds::googleAndroidInterestitialId;
    rewardedUnitId = JAds::googleAndroidRewardedVideoId;
    RequestInterstitial();
    RequestRewarded();
}

void JGoogleAds::RequestInterstitial() {
    // Raised before Load() so that an event arriving during the call can still clear it; the other
    // order would leave it stuck on.
    isInterstitialAdLoading = true;
    m_Sdk->Load(AdKind::Interstitial, interstitialUnitId, ChildDirected());
}

void JGoogleAds::RequestRewarded() {
    isRewardedVideoLoading = true;
    m_Sdk->Load(AdKind::Rewarded, rewardedUnitId, ChildDirected());
}

bool JGoogleAds::ShowInterstitialAd() {
    // Returns true only if the ad really started: a refused show falls through to a new request,
    // just like an empty stock.
    if (m_Sdk->IsLoaded(AdKind::Interstitial) && m_Sdk->Show(AdKind::Interstitial)) return true;
    if (!isInterstitialAdLoading) RequestInterstitial();
    return false;
}

// The video interstitial never marks itself loading: every show that finds none asks again.
bool JGoogleAds::ShowSkipVideo() {
    if (m_Sdk->IsLoaded(AdKind::Video) && m_Sdk->Show(AdKind::Video)) return true;
    m_Sdk->Load(AdKind::Video, JAds::googleAndroidvideoId, ChildDirected());
    return false;
}

bool JGoogleAds::ShowRewardedVideo() {
    if (m_Sdk->IsLoaded(AdKind::Rewarded) && m_Sdk->Show(AdKind::Rewarded)) return true;
    if (!isRewardedVideoLoading) RequestRewarded();
    return false;
}

void JGoogleAds::ShowBanner() {
    // Only the first call goes through RequestBanner(). HideBanner() leaves the flag set, so
    // showing the banner again afterwards goes straight to the SDK.
    if (!m_BannerRequested) {
        RequestBanner();
        return;
    }
    m_Sdk->ShowBanner(bannerId, ChildDirected());
}

void JGoogleAds::RequestBanner() {
    m_BannerRequested = true;
    m_Sdk->ShowBanner(bannerId, ChildDirected());
    eng::Log::Info("HandleAdLoaded event received");
}

void JGoogleAds::HideBanner() {
    m_Sdk->HideBanner();
}

ENG_REGISTER_TYPE(JGoogleAds, "JGoogleAds");
