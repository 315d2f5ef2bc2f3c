/*
 * Plays whole advert sessions against the mediator, with test networks in place of real ones. A
 * test builds a server document, StartWith writes it to a file and starts the controller on it,
 * and page or banner calls then go through JAdController or JAllCalls. Each advert that appears is
 * added to one log shared by the networks, and the tests compare that log with what the timers,
 * page codes and network chains should allow. An open advert has to be closed before the next
 * request, and rewards are paid only on closing a finished video.
 */
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ui/GameManagerHooks.h"
#include "game/ui/UIManager.h"
#include "tests/game/ads/AdsRig.h"

namespace {

using adstest::AdsRig;

// Timing 30/60; pages coded to exercise every timer.
std::string SessionDocument(const std::string& versions = "", const std::string& pages = "") {
    // An empty argument selects the default page codes, so a test can name only the part it cares
    // about.
    const std::string p = pages.empty()
                              ? "pages:menu:ivr|settings:0|levelSel:xyz|upgrade:Showad|store:0|loading:ON|"
                                "modeSel:0|levelCom:ad|levelFail:ad|gameWin:ad|paused:mv|other:u"
                              : pages;
    // Sections are found by their position, not their label, so 6#7#8#9 and 17 hold places that
    // these tests do not use; dropping one would shift every later switch. The priority list gives
    // the chain starts in order: Facebook for interstitials, Google for videos, Vorta for rewarded
    // videos.
    return "sno:1#c#a#u#" + p +
           "#timing:interstitial:30|video:60#6#7#8#9#rate:Yes#banner:Yes#cbanner:No#rewarded:Yes#"
           "notification:Yes"
           "#share:No#visitor:;;;;;;#17#versions:" +
           versions + "#priority:Facebook;Google;Vorta";
}

class AdMediationTest : public AdsRig {
protected:
    // Points the controller at the file before it starts. The optional configure step runs after
    // that, so it can still override what was set here.
    void StartWith(const std::string& document, std::function<void(eng::GameObject&)> configure = {}) {
        const auto file = dataDir / "document.txt";
        std::filesystem::create_directories(dataDir);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the controller reads it.
        std::ofstream(file) << document;
        Start([&](eng::GameObject& o) {
            o.GetComponent<JAdController>()->defaultServerData = file.string();
            if (configure) configure(o);
        });
        Step(5);  // started, configured, networks loaded
    }
    void Page(const char* page) {
        JAdController::instance->ShowAd(page);
        // Closing after every page keeps one advert from blocking the next; the pages that show
        // nothing pass through here as well.
        CloseAd();
    }
    std::vector<std::string>& Shown() { return TestAdNetwork::ShowLog(); }
};

TEST_F(AdMediationTest, AScriptedSessionShowsExactlyTheExpectedAdverts) {
    StartWith(SessionDocument());
    ASSERT_TRUE(JAdController::instance->IsConfigured());
    struct Beat {
        float time;
        const char* page;
        std::vector<std::string> shown;  // what this beat adds to the log
    };
    // All rows share one running session, so each result depends on the adverts before it and the
    // times must rise. The "ivr" rotation goes interstitial, video, rewarded, each 30 s after the
    // last restart of its timer: the video at 131 makes the next step due at 161, so 162 shows,
    // and the reward at 162 makes the one after due at 192, so 176 is silent and 193 shows.
    const Beat beats[] = {
        {10, "levelFail", {}},                       // the first interstitial waits 30 s from the document
        {31, "levelFail", {"Google interstitial"}},  // chain "Google"
        {40, "levelFail", {}},                       // 31 + 30 not reached
        {45, "paused", {}},                          // "mv": rewarded/IVR timer 0 + 60
        {50, "settings", {}},                        // "0" never shows
        {51, "levelSel", {}},                        // a code that names nothing
        {52, "upgrade", {}},                         // nor does a routine's own name
        // Google has no interstitial ready after showing one: it asks for one and the chain falls back.
        {62, "levelFail", {"Vorta interstitial"}},
        {63, "paused", {"Vorta video"}},  // "mv" due at 60, restarts the IVR timer
        {70, "menu", {}},                 // "ivr" waits for 63 + 30
        {93.5f, "levelFail", {"Google interstitial"}},
        {94, "menu", {"Facebook interstitial"}},  // rotation step 1: chain priorityInt
        {100, "other", {"Vorta video"}},          // "u": skip-video timer 0 + 60; restarts the IVR timer
        {125, "menu", {}},                        // so the rotation waits for 100 + 30
        {131, "menu", {"Vorta video"}},           // step 2: chain priorityVideo; Google has no video yet
        {162, "menu", {"Vorta rewarded"}},        // step 3: a rewarded video
        {176, "menu", {}},                        // back at step 1, 30 s from the reward
        // Facebook and Google both showed their interstitial and have none loaded: both ask, Vorta shows.
        {193, "menu", {"Vorta interstitial"}},
    };
    // Length of the log after the previous beat; whatever lies beyond it belongs to the current
    // one.
    size_t seen = 0;
    for (const Beat& b : beats) {
        SCOPED_TRACE(testing::Message() << b.page << " at " << b.time);
        StepTo(b.time);
        Page(b.page);
        // Copying the tail also catches an advert too many, which a look at the last entry alone
        // would miss.
        const std::vector<std::string> added(Shown().begin() + static_cast<long>(seen), Shown().end());
        EXPECT_EQ(added, b.shown);
        seen = Shown().size();
    }
}

TEST_F(AdMediationTest, TheVersionSwitchTurnsEveryPageBannerAndRewardOff) {
    // Listing the running version in the document is what sets the switch.
    StartWith(SessionDocument(JAds::appVersion));
    EXPECT_TRUE(JAllCalls::IsAdsDisable());
    // By 200 s the 30 s and 60 s intervals have long passed, so they cannot be the reason that
    // nothing shows.
    StepTo(200);
    // The list includes "loading", which otherwise ignores the intervals, and "Null", which has no
    // entry in the document.
    for (const char* page : {"levelFail", "paused", "menu", "loading", "other", "Null"}) Page(page);
    JAllCalls::ShowDirectAds();
    JAllCalls::ShowRewardedVideo();
    JAllCalls::ShowBanner();
    // Gives any delayed advert time to appear before the log is checked.
    Step(5);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(Google().IsBannerVisible());
}

TEST_F(AdMediationTest, ChainsStopAtAMissingNetworkAndTheRewardedRequestSaysWhenNothingCanShow) {
    StartWith(SessionDocument());
    // Chain "Facebook" with the Facebook adapter gone shows nothing at all.
    eng::DestroyImmediate(ads->GetComponent<JFacebookAds>());
    // The chain does not skip the gap and go on to the networks that are still there.
    EXPECT_FALSE(JAdController::instance->ShowInterstitialWithPriority("Facebook"));
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(JAdController::instance->ShowInterstitialWithPriority("Vorta"));
    CloseAd();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Vorta interstitial"}));
    // With a network missing, a rewarded request that finds nothing stays silent.
    Google().SetFillAll(false);
    Vorta().SetFillAll(false);
    while (JAdController::instance->ShowRewardedVideoWithPriority("Vorta", false)) CloseAd();
    Step(5);
    // The second argument asks for the player to be told, which with all networks present produces
    // a message.
    EXPECT_FALSE(JAdController::instance->ShowRewardedVideoWithPriority("Vorta", true));
    EXPECT_TRUE(ToastOverlay::History().empty());
}

TEST_F(AdMediationTest, ARewardedVideoNobodyCanShowIsReportedToThePlayer) {
    StartWith(SessionDocument(), [](eng::GameObject&) {});
    for (TestAdNetwork* n : Networks()) n->SetFillAll(false);
    // What the networks had loaded at start is used up first.
    while (JAdController::instance->ShowRewardedVideoWithPriority("Google", false)) CloseAd();
    Step(5);
    // Clears whatever was recorded so far, so the comparison below sees this one request alone.
    ToastOverlay::History().clear();
    JAllCalls::ShowRewardedVideo();
    // The history has the message at once, whereas the current toast is read after a further step.
    EXPECT_EQ(ToastOverlay::History(), (std::vector<std::string>{"Rewarded video unavailable"}));
    Step();
    EXPECT_EQ(ToastOverlay::Current(), "Rewarded video unavailable");
    // A page's own rewarded video ("fr") never tells the player.
    ToastOverlay::History().clear();
    EXPECT_FALSE(JAdController::instance->ShowRewardedVideoWithPriority("Facebook", false));
    EXPECT_TRUE(ToastOverlay::History().empty());
}

TEST_F(AdMediationTest, TheLoadingPageShowsUnlessSwitchedOffAndIgnoresTheIntervals) {
    StartWith(SessionDocument());
    // Called long before the first 30 s have passed, when a page such as levelFail would still
    // show nothing.
    JAllCalls::ShowLoadingAds();
    CloseAd();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Facebook interstitial"}))
        << "chain priorityInt, no interval";
    // The page codes are read at each call, so changing the record takes effect immediately. The
    // lower-case "off" works too.
    AdsDataHelper::instance->adsPages.loading = "off";
    JAdController::instance->ShowAd("loading");
    EXPECT_EQ(Shown().size(), 1u);
    // On an ordinary page "0" means no advert; here it does not.
    AdsDataHelper::instance->adsPages.loading = "0";
    JAdController::instance->ShowAd("loading");
    CloseAd();
    EXPECT_EQ(Shown().size(), 2u) << "only OFF stops the loading advert";
}

TEST_F(AdMediationTest, ADelayedPageAdvertWaitsItsTime) {
    StartWith(SessionDocument());
    // Past the first 30 s wait, so only the requested delay can hold the advert back.
    StepTo(40);
    JAllCalls::ShowAdAt(eJAdsPage::levelFail, 0.5f, 0.5f);
    // Four steps fall short of the 0.5 s delay and six go beyond it.
    Step(4);
    EXPECT_TRUE(Shown().empty());
    Step(2);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Google interstitial"}));
}

TEST_F(AdMediationTest, TheDeviceCheckReadsTheSystemVersion) {
    StartWith(SessionDocument());
    struct Case {
        const char* os;
        bool enabled;
    };
    // The limit lies at Android 5.1: 5.0.2 and a bare 5 are refused and 5.1.1 passes. Version 10
    // passes as well, so the parts are compared as numbers; as text "10" would sort before "5". A
    // system that is not Android, or an empty string, is let through.
    const Case cases[] = {
        {"Android OS 5.0.2 / API-21 (LRX22G/1234)", false},
        {"Android OS 5.1.1 / API-22 (LMY47V/5678)", true},
        {"Android OS 4.4.2 / API-19", false},
        {"Android OS 10 / API-29 (QKQ1/0001)", true},
        {"Android OS 5 / API-21", false},
        {"Linux 6.1.0 x86_64", true},
        {"", true},
    };
    for (const Case& c : cases) {
        JAdController::operatingSystem = c.os;
        EXPECT_EQ(JAdController::instance->ShouldEnableAds(), c.enabled) << c.os;
    }
}

TEST_F(AdMediationTest, NoNetworkStartsBeforeTheTermsAreAccepted) {
    // Has to be gone before the start, since that is when the networks would be initialised.
    eng::Settings::DeleteKey("IsAccepted");
    StartWith(SessionDocument());
    for (TestAdNetwork* n : Networks()) EXPECT_FALSE(n->IsInitialized()) << n->Network();
    eng::Settings::SetInt("IsAccepted", 1);
    // Storing the acceptance starts nothing by itself; this call does.
    JAdController::instance->InitializeAdsAfterAgeSelection();
    for (TestAdNetwork* n : Networks()) EXPECT_TRUE(n->IsInitialized()) << n->Network();
}

TEST_F(AdMediationTest, TheBannerFollowsTheDocumentsSwitch) {
    StartWith(SessionDocument());
    JAllCalls::ShowBanner();
    EXPECT_TRUE(Google().IsBannerVisible());
    // Hidden first, so that the last check can only pass because the switch kept the banner away.
    JAllCalls::HideBanner();
    EXPECT_FALSE(Google().IsBannerVisible());
    AdsDataHelper::instance->showBanner = false;
    JAllCalls::ShowBanner();
    EXPECT_FALSE(Google().IsBannerVisible());
}

// The level's side of the extra-day offer.
class CountingManager : public eng::Component, public Tavrin::GameManagerHooks {
public:
    // Counts the grants instead of storing a flag, so a reward paid twice would show up as 2. The
    // other overrides only satisfy the interface.
    int extraDays = 0;
    void CheckInteraction() override {}
    void SkipIntro() override {}
    void CloseWatchVideo() override {}
    void WatchVideoSuccess() override { ++extraDays; }
    void StartGame(int) override {}
    void Quit() override {}
    int DoorKeyCount() const override { return 0; }
    void SetDoorKeyCount(int) override {}
    int SpecialKeyCount() const override { return 0; }
    eng::GameObject* MapObject() const override { return nullptr; }
    eng::GameObject* MapCloseBtn() const override { return nullptr; }
    eng::Canvas* HudCanvas() const override { return nullptr; }
    eng::Canvas* JoySktickCanvas() const override { return nullptr; }
};

TEST_F(AdMediationTest, ARewardedVideoGrantsTheExtraDayOnce) {
    StartWith(SessionDocument());
    // Nothing here hands the manager to the UIManager; the reward reaches it through
    // GameManagerHooks::WatchVideoSuccess.
    auto& manager = eng::CreateObject("GameManager").AddComponent<CountingManager>();
    auto& ui = eng::CreateObject("UIManager").AddComponent<Tavrin::UIManager>();
    Step();
    ui.WatchVideoSuccess();  // the offer's video button
    ASSERT_EQ(Shown(), (std::vector<std::string>{"Vorta rewarded"})) << "chain priorityReward";
    EXPECT_EQ(manager.extraDays, 0) << "not before the video is watched";
    CloseAd();
    EXPECT_EQ(manager.extraDays, 1);
    // Another network reporting the same video (the plug-in's events, say) grants nothing more.
    JRewardVideoHandler::instance->OnEvent("DISPLAYEDREWARDED");
    JRewardVideoHandler::instance->OnEvent("REWARDAPPROVEDINFO");
    EXPECT_EQ(manager.extraDays, 1);
    // No step has run since the video was closed, so the stored time must equal the present one
    // exactly.
    EXPECT_FLOAT_EQ(JAdController::instance->previousTimeRewardedOrIVR, eng::Time::Now())
        << "the reward restarts the interval";
}

TEST_F(AdMediationTest, AVideoClosedBeforeItsEndGrantsNothing) {
    StartWith(SessionDocument());
    auto& manager = eng::CreateObject("GameManager").AddComponent<CountingManager>();
    auto& ui = eng::CreateObject("UIManager").AddComponent<Tavrin::UIManager>();
    // Set before the video is requested; with a length to sit through, closing early and closing
    // at the end become different cases.
    for (TestAdNetwork* n : Networks()) n->rewardedLength = 8;
    Step();
    ui.WatchVideoSuccess();
    TestAdScreen* screen = Vorta().Screen();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->CanClose()) << "the close button waits for the end";
    // Close is called although CanClose is false, and must leave the video running and unpaid.
    screen->Close();
    Step(30);
    EXPECT_EQ(manager.extraDays, 0);
    Step(60);
    // The screen is still there after 90 steps, which shows that the early Close did not end it.
    ASSERT_TRUE(Vorta().Screen());
    EXPECT_TRUE(Vorta().Screen()->CanClose());
    CloseAd();
    EXPECT_EQ(manager.extraDays, 1);
}

}  // namespace
