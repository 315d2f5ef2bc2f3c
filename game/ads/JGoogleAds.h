#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ads/AdNetworkSdk.h"

class TestAdNetwork;

// The first ad network: interstitial, video interstitial, rewarded video and the bottom banner.
// Every request is tagged child-directed for players under 14.
class JGoogleAds : public eng::Component {
public:
    static inline eng::Ref<JGoogleAds> instance;

    std::string appId, bannerId, interstitialUnitId, rewardedUnitId;
    bool isInterstitialAdLoading = false, isRewardedVideoLoading = false, isSkipVideoAdLoading = false;

    JGoogleAds();
    ~JGoogleAds() override;

    void InitializeAll();
    bool ShowInterstitialAd();
    bool ShowSkipVideo();
    bool ShowRewardedVideo();
    void CreateBanner() {}
    void ShowBanner();
    void HideBanner();
    void RequestBanner();

    AdNetworkSdk& Sdk() { return *m_Sdk; }
    // The desktop network behind it, when that is what it runs on.
    TestAdNetwork* TestNetwork();
    void SetSdk(std::unique_ptr<AdNetworkSdk> sdk);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Listen();
    static bool ChildDirected();
    void RequestInterstitial();
    void RequestRewarded();
    std::unique_ptr<AdNetworkSdk> m_Sdk;
    bool m_BannerRequested = false;
};
