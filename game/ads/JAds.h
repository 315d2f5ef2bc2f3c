#pragma once
#include <string>
#include <vector>

// Identifiers and addresses of the ads and services layer, read once from content/ads/ads.json
// (paths there are completed with the "ads" server's address). Tests may set them directly.
class JAds {
public:
    static inline std::string appVersion, applicationIdentifier, appId;
    static inline std::string xmlUrlAndroid, imagePathUrl, termsOfUseUrl, privacyPolicyUrl;
    static inline std::string moreGameUrlAndroid, moreGameUrlIOS, storePagePrefix, shareLink;
    static inline std::string vortaAndroidId, vortaAndroidIdKids, vortaIOSId;
    static inline std::string googleAndroidAppId, googleAndroidInterestitialId, googleAndroidvideoId,
        googleAndroidRewardedVideoId, googleAndroidBannerId;
    static inline std::string facebookInterestitialPlacementId, facebookRewardPlacementId;
    static inline std::string youTubeSubUrl, facebookPage;
    static inline std::vector<std::string> youTubeVideoUrls;
    static inline std::string googleLeaderBoardAndroidID;
    static inline std::vector<std::string> googleAchievementIDs;

    // Reads the file (again); logs what is missing and keeps what was there before.
    static void Load();
    // Load() the first time only.
    static void EnsureLoaded();
};
