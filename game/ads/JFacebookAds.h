/*
 * Declares the component that pairs an owned ad SDK with public flags tracking its interstitial
 * and rewarded ads, the names ending in Int being the interstitial's.
 */
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ads/AdNetworkSdk.h"

class TestAdNetwork;

// The second ad network: interstitial and rewarded video, and only for players older than 13.
class JFacebookAds : public eng::Component {
public:
    static inline eng::Ref<JFacebookAds> instance;

    // isLoading runs from the request to the loaded or failed event; isLoaded from the loaded
    // event until a show takes the ad.
    bool isLoaded = false, didClose = false, isLoading = false, isShownedRewarded = false;
    bool isInitialize = false;
    bool isLoadingInt = false, isLoadedInt = false, didCloseInt = false, isShownedInterstitial = false;

    JFacebookAds();
    ~JFacebookAds() override;

    void InitializeAll();
    void LoadInterstitial();
    void LoadRewardedVideo();
    bool ShowInterstitialAd();
    bool ShowRewardedVideo();

    AdNetworkSdk& Sdk() { return *m_Sdk; }
    TestAdNetwork* TestNetwork();
    void SetSdk(std::unique_ptr<AdNetworkSdk> sdk);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Listen();
    static bool OldEnough();
    std::unique_ptr<AdNetworkSdk> m_Sdk;
    // Records that InitializeAll() ran, whereas isInitialize records that the SDK was actually
    // started.
    bool m_InitializeCalled = false;
};
