/*
 * Feeds server documents to AdsDataHelper as plain strings and checks the records it fills. A
 * document is cut at "#" into sections that are recognised by position, then at "|", "!" or ";"
 * depending on the section, and a label before a colon is dropped. The tests cover a complete
 * document, one that lists the running version, short or malformed ones, a very long one and two
 * in a row. No network or file is involved, but an engine must exist because the helper is a
 * component.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/ads/AdsDataHelper.h"
#include "game/ads/JAdController.h"

namespace {

// A document as the server writes it: one line, labels before every value.
const std::string kDocument =
    "sno:42#comid:acmeplay#appid:gloamwickhaunt#url:https://games.example.com/acmeplay"
    "#pages:menu:ad|settings:ivr|levelSel:0|upgrade:0|store:0|loading:ON|modeSel:0|levelCom:ad|levelFail:ad|"
    "gameWin:ad|paused:f|other:mv"
    "#timing:interstitial:x30|video:45"
    "#exitgame:comId:acmeplay|appId:ghostrun|url:https://store.example.com/details?id=com.acmeplay.ghostrun|"
    "extraImageName:_icon|showAds:Yes"
    "#featuregame:comId:acmeplay|appId:nightward|url:https://store.example.com/details?id=nightward|"
    "extraImageName:_icon|showAds:yes"
    "#bigad:comId:acmeplay|appId:ghostrun|url:https://store.example.com/"
    "details?id=ghostrun|extraImageName:_big|"
    "showAds:Yes"
    "#moregames:comId:acmeplay|appId:gloamwickhaunt|url:https://s/g|extraImageName:_icon|showAds:Yes"
    "!comId:acmeplay|appId:ghostrun|url:https://s/r|extraImageName:_icon|showAds:Yes"
    "!comId:acmeplay|appId:nightward|url:https://s/n|extraImageName:_icon|showAds:No"
    "#rate:Yes#banner:Yes#cbanner:yes#rewarded:Yes#notification:Yes#share:YES"
    "#visitor:ok;v2;203.0.113.7;US;United States;Springfield;#reserved:#versions:1.0.1;1.0.2"
    "#priority:Vorta;Google;Facebook";

class AdsDocumentTest : public ::testing::Test {
protected:
    AdsDocumentTest() : helper(eng::CreateObject("Ads").AddComponent<AdsDataHelper>()) {
        // The flag is static and outlives the helper, so it is cleared before each test and again
        // afterwards; a listed version would otherwise leak into the next test.
        JAdController::IsAdsdisable = false;
    }
    ~AdsDocumentTest() override { JAdController::IsAdsdisable = false; }
    // Must stay declared before helper. Members are built in this order, and the constructor
    // creates the helper's object inside the engine.
    eng::Engine engine;
    AdsDataHelper& helper;
};

TEST_F(AdsDocumentTest, AWholeDocumentFillsEveryRecord) {
    // 1.0.3 is not among the listed versions, so the switches keep the values the document gives
    // them.
    helper.Initialize(kDocument, "1.0.3");
    EXPECT_EQ(helper.sno, 42);
    EXPECT_EQ(helper.comId, "acmeplay");
    // Only the first colon ends the label; the one in "https:" stays part of the value.
    EXPECT_EQ(helper.url, "https://games.example.com/acmeplay");
    const AdsPages& p = helper.adsPages;
    EXPECT_EQ(p.menu, "ad");
    EXPECT_EQ(p.settings, "ivr");
    EXPECT_EQ(p.loading, "ON");
    EXPECT_EQ(p.levelFail, "ad");
    EXPECT_EQ(p.paused, "f");
    EXPECT_EQ(p.other, "mv");
    EXPECT_EQ(helper.adsTiming.interstitial, 30) << "a value that is not a number counts as 30";
    EXPECT_EQ(helper.adsTiming.video, 45);
    EXPECT_EQ(helper.exitGame.appId, "ghostrun");
    EXPECT_EQ(helper.exitGame.url, "https://store.example.com/details?id=com.acmeplay.ghostrun");
    EXPECT_TRUE(helper.exitGame.showAds);
    EXPECT_TRUE(helper.featureGame.showAds) << "\"yes\" is true too";
    EXPECT_EQ(helper.bigAdGame.extraImageName, "_big");
    ASSERT_EQ(helper.moreGameList.size(), 3u);
    // Games are separated by "!" and their fields by "|", so the second entry is the one after the
    // first "!".
    EXPECT_EQ(helper.moreGameList[1].appId, "ghostrun");
    EXPECT_FALSE(helper.moreGameList[2].showAds);
    EXPECT_TRUE(helper.showRate && helper.showBanner && helper.showCBanner && helper.showRewardedVideo &&
                helper.showNotification);
    EXPECT_FALSE(helper.showShare) << "only Yes and yes switch on";
    // The whole text is kept as received, including the closing ";". The single fields come from
    // fixed places: the address is the third piece, the country code the fourth, then country and
    // city.
    EXPECT_EQ(helper.visitorDetail.whole, "ok;v2;203.0.113.7;US;United States;Springfield;");
    EXPECT_EQ(helper.visitorDetail.ipAddress, "203.0.113.7");
    EXPECT_EQ(helper.visitorDetail.countryCode, "US");
    EXPECT_EQ(helper.visitorDetail.country, "United States");
    EXPECT_EQ(helper.visitorDetail.city, "Springfield");
    EXPECT_EQ(helper.versionToDisable.ver, (std::vector<std::string>{"1.0.1", "1.0.2"}));
    // The three pieces are taken in order: interstitial, video, reward.
    EXPECT_EQ(helper.adsTiming.priorityInt, "Vorta");
    EXPECT_EQ(helper.adsTiming.priorityVideo, "Google");
    EXPECT_EQ(helper.adsTiming.priorityReward, "Facebook");
    EXPECT_FALSE(JAdController::IsAdsdisable);
}

TEST_F(AdsDocumentTest, ListingTheRunningVersionSwitchesEveryAdvertOff) {
    // The second of the two listed versions, so the match is not limited to the first.
    helper.Initialize(kDocument, "1.0.2");
    EXPECT_TRUE(JAdController::IsAdsdisable);
    // All three are switched on in the document, so the version match must have turned them off.
    EXPECT_FALSE(helper.exitGame.showAds || helper.featureGame.showAds || helper.bigAdGame.showAds);
    EXPECT_FALSE(helper.moreGameList.front().showAds);
    EXPECT_TRUE(helper.moreGameList[1].showAds) << "only the first entry decides the more-games screen";
    EXPECT_FALSE(helper.showRewardedVideo);
    EXPECT_TRUE(helper.showBanner) << "the banner goes through the mediator's own switch";
}

TEST_F(AdsDocumentTest, ShortOrMalformedDocumentsLeaveTheDefaults) {
    struct Case {
        // The name appears in the trace of a failing row, and check holds the assertions for that
        // row's text.
        const char* what;
        std::string text;
        std::function<void(const AdsDataHelper&)> check;
    };
    // The bare numbers are placeholders that push the tested section to its place: four of them
    // put the pages at index 4, ten put the rate switch at index 10. Adding or removing one would
    // test a different section.
    const Case cases[] = {
        {"only the header, pages and timing", "sno:1#c#a#u#p:menu:ad#t:i:10|v:20",
         [](const AdsDataHelper& h) {
             EXPECT_EQ(h.adsTiming.interstitial, 10);
             EXPECT_EQ(h.adsTiming.video, 20);
             EXPECT_TRUE(h.exitGame.appId.empty() && !h.exitGame.showAds);
             EXPECT_TRUE(h.moreGameList.empty());
             // The two switches start differently: rate is on and banner is off until a document
             // says otherwise.
             EXPECT_TRUE(h.showRate) << "a missing section keeps the default";
             EXPECT_FALSE(h.showBanner);
         }},
        {"a page entry without a colon is the code itself", "0#1#2#3#pages:ad|ivr",
         [](const AdsDataHelper& h) {
             EXPECT_EQ(h.adsPages.menu, "ad");
             EXPECT_EQ(h.adsPages.settings, "ivr");
             // Only two entries were given, so the third page stays empty.
             EXPECT_EQ(h.adsPages.levelSel, "");
         }},
        {"an interval that is not a number, the other 45", "0#1#2#3#4#timing:i:soon|v:45",
         [](const AdsDataHelper& h) {
             // The text falls back to 30 without disturbing the valid number beside it.
             EXPECT_EQ(h.adsTiming.interstitial, 30);
             EXPECT_EQ(h.adsTiming.video, 45);
         }},
        {"one interval only", "0#1#2#3#4#timing:i:12",
         [](const AdsDataHelper& h) {
             EXPECT_EQ(h.adsTiming.interstitial, 12);
             // Absent and unreadable differ: a missing interval stays 0, while one that is not a
             // number becomes 30.
             EXPECT_EQ(h.adsTiming.video, 0) << "a missing entry leaves the default";
         }},
        {"no separators at all", "just some text with no structure",
         [](const AdsDataHelper& h) {
             EXPECT_EQ(h.sno, 0) << "not a number";
             EXPECT_EQ(h.adsPages.menu, "");
         }},
        {"a serial number out of range", "99999999999#x",
         [](const AdsDataHelper& h) { EXPECT_EQ(h.sno, 0); }},
        {"switches in capitals or with a line break", "0#1#2#3#4#5#6#7#8#9#r:YES#b:Yes\n#c:yes",
         [](const AdsDataHelper& h) {
             // The comparison takes "Yes" and "yes" as they stand, so "YES" leaves the switch off.
             EXPECT_FALSE(h.showRate);
             EXPECT_FALSE(h.showBanner) << "nothing is trimmed";
             EXPECT_TRUE(h.showCBanner);
         }},
        {"more than twelve pages and more than five game fields",
         "0#1#2#3#p:a|b|c|d|e|f|g|h|i|j|k|l|m|n#5#e:c|a|u|x|Yes|extra|more",
         [](const AdsDataHelper& h) {
             // The twelfth entry is the last page; "m" and "n" are dropped.
             EXPECT_EQ(h.adsPages.other, "l");
             // The five fields are read as c, a, u, x and Yes, and the two after them are ignored.
             EXPECT_EQ(h.exitGame.extraImageName, "x");
             EXPECT_TRUE(h.exitGame.showAds);
         }},
        {"three games in the list", "0#1#2#3#4#5#6#7#8#m:a|g1!a|g2!a|g3",
         [](const AdsDataHelper& h) {
             ASSERT_EQ(h.moreGameList.size(), 3u);
             EXPECT_EQ(h.moreGameList[0].appId, "g1");
             EXPECT_EQ(h.moreGameList[2].appId, "g3");
         }},
        {"priorities with fewer pieces", "0#1#2#3#4#5#6#7#8#9#10#11#12#13#14#15#16#17#18#p:Facebook",
         [](const AdsDataHelper& h) {
             EXPECT_EQ(h.adsTiming.priorityInt, "Facebook");
             // A missing piece stays empty and does not repeat the one before it.
             EXPECT_EQ(h.adsTiming.priorityVideo, "");
         }},
        {"visitor pieces beyond the document", "0#1#2#3#4#5#6#7#8#9#10#11#12#13#14#15#v:only;two",
         [](const AdsDataHelper& h) {
             EXPECT_EQ(h.visitorDetail.whole, "only;two");
             // The address is the third piece and the text has only two.
             EXPECT_EQ(h.visitorDetail.ipAddress, "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh engine and helper for each row, so a value that should stay at its default
        // cannot have been left by the row before.
        eng::Engine e;
        auto& h = eng::CreateObject("Ads").AddComponent<AdsDataHelper>();
        h.Initialize(c.text, "1.0");
        c.check(h);
    }
}

TEST_F(AdsDocumentTest, TenThousandSectionsParseTheFirstTwentyAndIgnoreTheRest) {
    std::string doc = kDocument;
    // The added sections contain "|", "!" and ";", so reading them by mistake could disturb lists
    // as well as single values.
    for (int i = 0; i < 10000; ++i) doc += "#extra:" + std::to_string(i) + "|x!y;z";
    helper.Initialize(doc, "9");
    EXPECT_EQ(helper.sno, 42);
    // Taken from the twentieth section, the last one that is read.
    EXPECT_EQ(helper.adsTiming.priorityReward, "Facebook");
    EXPECT_EQ(helper.moreGameList.size(), 3u);
}

TEST_F(AdsDocumentTest, VersionsAreAppendedAcrossDocuments) {
    // Eighteen placeholders, 0 to 17, put the versions at index 18. The running version 5 is in
    // neither list.
    helper.Initialize("0#1#2#3#4#5#6#7#8#9#10#11#12#13#14#15#16#17#v:1;2", "5");
    helper.Initialize("0#1#2#3#4#5#6#7#8#9#10#11#12#13#14#15#16#17#v:3", "5");
    // A second document adds to the list and does not replace it, so versions 1 and 2 stay listed
    // although the later document omits them.
    EXPECT_EQ(helper.versionToDisable.ver, (std::vector<std::string>{"1", "2", "3"}));
}

}  // namespace
