#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
struct HttpResult;
template <class T>
class TypeBuilder;
}  // namespace eng

// The ad mediator: fetches the ads document at start, decides whether this device gets adverts,
// starts the networks once the player has accepted the terms, and shows what the document assigns to
// each page of the game: through a chain of networks, falling back from one to the next, and no
// more often than the document's intervals allow. Game code reaches it only through JAllCalls.
class JAdController : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<JAdController>& d);

    static inline eng::Ref<JAdController> instance;
    // Set by the document's list of versions without adverts.
    static inline bool IsAdsdisable = false;
    // The device check passed.
    static inline bool shouldEnableAds = false;
    // The system's description as the device check reads it ("Android OS 10 / API-29 (...)").
    static inline std::string operatingSystem;

    std::string imagePathUrl;
    // A complete document under content/, used when the fetch fails and nothing is cached.
    std::string defaultServerData = "ads/default_config.txt";
    float lowestAndroidVersion = 5;
    // Limits of the document fetch.
    int fetchConnectTimeoutMs = 5000;
    int fetchTimeoutMs = 10000;

    float previousTimeInterestitial = 0, previousTimeSkipVideo = 0, previousTimeRewardedOrIVR = 0;
    float currentTime = 0;
    int currentIVRCount = 1;

    // After a random wait between xval and yval seconds, shows what the page `at` (a page name) gets.
    // Virtual so that tests of the pages' callers can record the requests.
    virtual void ShowAd(std::string_view at, float xval, float yval);
    void ShowAd(std::string_view at);
    void ShowLoadingAds();
    void ShowDirectAds();
    void ShowRewardedVideo();
    bool ShowInterstitialWithPriority(std::string_view id);
    bool ShowSkipVideoWithPriority(std::string_view id);
    bool ShowRewardedVideoWithPriority(std::string_view id, bool toastMessage);
    void CreateBanner();
    void ShowBanner();
    void HideBanner();
    void InitializeAdsAfterAgeSelection();
    void SetIVRTimer();
    bool ShouldEnableAds() const;
    void InitializeAds();

    void ShowAdmob();
    void ShowAdColony();
    void ShowChartBoost();
    void LoadChartBoost();
    void AddPushWoosh();

    // The document in use has been parsed (fetched, cached or shipped).
    bool IsConfigured() const { return m_Configured; }
    // Where the last good document is kept between runs.
    static std::string CacheFile();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnConfiguration(const eng::HttpResult& result);
    void Configure(const std::string& document);
    std::string FallbackDocument() const;
    bool Due(float since, int interval);
    void RunCode(std::string_view code);
    void Show0() {}
    void Showad();
    void Showc();
    void Showf();
    void Showui();
    void Showmv();
    void Showu();
    void Showfr();
    void Showivr();
    void Showapl() {}

    bool m_Configured = false;
};
