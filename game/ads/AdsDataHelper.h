#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ads/AdsPages.h"
#include "game/ads/Adstiming.h"
#include "game/ads/MoreGameDetail.h"
#include "game/ads/VersionToDisable.h"
#include "game/ads/VisitorDetail.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// The ads document, parsed. The document is the server's own text format: sections split at "#",
// each "label:value" (the value is what follows the first ":"), with "|", "!" and ";" inside
// values. Nothing is trimmed; missing sections and separators leave the defaults, and parsing never
// fails, so any text the server (or anyone between) sends gives a usable configuration.
class AdsDataHelper : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<AdsDataHelper>& d);
    static inline eng::Ref<AdsDataHelper> instance;

    int sno = 0;
    std::string comId, appId, url;
    bool showRate = true;
    bool showBanner = false, showCBanner = false, showRewardedVideo = false, showNotification = false,
         showShare = false;
    MoreGameDetail exitGame, featureGame, bigAdGame;
    Adstiming adsTiming;
    AdsPages adsPages;
    std::vector<MoreGameDetail> moreGameList;
    std::string strFull, strExitgame, strFeaturegame, strBigAdGame, strMoreGames, strRateGame, strAdstiming,
        strAdspages, strBanner, strCBanner, strRewardedVideo, strNotification, strShare, strVisitordetail,
        strVersionBaseDisable, strPriorityBaseDisable;
    VersionToDisable versionToDisable;
    VisitorDetail visitorDetail;

    void OnCreate() override;
    void OnDestroy() override;

    // Parses a whole document into the fields. `appVersion` is the running game's version: when the
    // document lists it, every advert is switched off.
    void Initialize(std::string_view full, std::string_view appVersion);
    void Initialize(std::string_view full);

    // True when the last document parsed listed the running version.
    bool versionDisabled = false;

    // Integers as the document writes them: optional spaces and sign, digits, within int32.
    static bool ParseInt(std::string_view text, int& out);
    static MoreGameDetail ParseGame(std::string_view value);
};
