#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ads/AdNetworkSdk.h"

class TestAdNetwork;

// The third ad network: it keeps its interstitial, video and rewarded placements loaded by itself
// once initialised. Players of 13 or less get the network's children's game id.
class JEngineAds : public eng::Component {
public:
    static inline eng::Ref<JEngineAds> instance;

    std::string zoneId = "rewardedVideo";
    std::string zoneIdNonRewarded = "video";
    std::string gameId;
    bool isInitialized = false;
    bool isRewarded = false;

    JEngineAds();
    ~JEngineAds() override;

    void Initialize();
    bool isReadyAds() const;
    bool ShowInterstitialAd();
    bool ShowSkipVideoAd();
    bool ShowRewardedVideo();
    void ShowAds();
    void GiveRewards();

    AdNetworkSdk& Sdk() { return *m_Sdk; }
    TestAdNetwork* TestNetwork();
    void SetSdk(std::unique_ptr<AdNetworkSdk> sdk);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Listen();
    bool ShowPlacement(AdKind kind);
    std::unique_ptr<AdNetworkSdk> m_Sdk;
};
