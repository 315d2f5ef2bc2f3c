/*
 * Checks the services around the adverts: rating, notifications, sign-in, sharing, toasts and the
 * coins given for sharing, subscribing or watching a video. Three fixtures build on the same rig
 * and differ mainly in which clock they replace and what they add to the scene. Tests move a
 * static clock by hand and then step a frame or report a focus change, since time away is measured
 * on that clock and not in frames. Results are read back from the settings, the toast history, the
 * log and the coin balance.
 */
#include <fstream>

#include "engine/core/Log.h"
#include "engine/net/LinkOpener.h"
#include "engine/ui/Button.h"
#include "game/ads/GameData.h"
#include "game/ads/JFirebaseManager.h"
#include "game/ads/JFreeCredit.h"
#include "game/ads/SubscribeButton.h"
#include "tests/game/ads/AdsRig.h"

namespace {

class ServicesTest : public adstest::AdsRig {
protected:
    void SetUp() override {
        AdsRig::SetUp();
        eng::LinkOpener::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // This counter is static and would carry over from an earlier test, shifting which call
        // brings up the prompt.
        JAllCalls::rateCounter = 0;
        // The lambda captures nothing and reads the static now, so a test moves notification time
        // simply by assigning to it.
        JNotification::clock = [] { return now; };
        now = 1'000'000;
    }
    void TearDown() override {
        eng::LinkOpener::SetLauncher({});
        JNotification::clock = nullptr;
        AdsRig::TearDown();
    }
    void StartWith(bool notifications) {
        const auto file = dataDir / "document.txt";
        std::filesystem::create_directories(dataDir);
        // The flags follow ten filler sections, the same place they take after the game list in a
        // full document. Only the n flag varies, and it is the notification switch.
        std::ofstream(file) << std::string("0#1#2#3#4#5#6#7#8#9#r:Yes#b:No#c:No#rw:Yes#n:") +
                                   (notifications ? "Yes" : "No");
        Start(
            [&](eng::GameObject& o) { o.GetComponent<JAdController>()->defaultServerData = file.string(); });
        Step(2);
    }
    static inline long long now = 0;
    std::vector<std::string> opened;
};

TEST_F(ServicesTest, TheAutomaticRatingPromptComesEveryThirdCallAndStopsAfterFourLaunches) {
    StartWith(true);
    std::vector<int> launchedAt;
    // The frame after each call gives the review time to launch before the counter is compared.
    // Eighteen calls would allow six prompts, so the silence at calls 15 and 18 shows the limit of
    // four.
    for (int call = 1; call <= 18; ++call) {
        const int before = InAppReviewManager::instance->launches;
        JAllCalls::LoadDefaultRateDesign();
        Step();
        if (InAppReviewManager::instance->launches > before) launchedAt.push_back(call);
    }
    EXPECT_EQ(launchedAt, (std::vector<int>{3, 6, 9, 12}));
    EXPECT_EQ(JAllCalls::RatePopUpShownedCount(), 4);
}

TEST_F(ServicesTest, AFailedReviewOpensTheStorePageOnlyWhenThePlayerAsked) {
    StartWith(true);
    // Store links have no store on the desktop: they are logged, not opened.
    eng::LogCapture log;
    const std::string store = "Store link (no store on this desktop): " + JAllCalls::StorePage();
    InAppReviewManager::instance->requestError = "PlayStoreNotFound";
    // Three calls are exactly what one automatic prompt takes, so the simulated error is met once
    // and must reach the log without a store link.
    for (int i = 0; i < 3; ++i) JAllCalls::LoadDefaultRateDesign();
    Step();
    EXPECT_TRUE(log.Contains("Error For App Review is PlayStoreNotFound"));
    EXPECT_EQ(log.Count(store), 0) << "the automatic prompt fails quietly";
    // The same error after a press on the rate button does lead to the store page, because here
    // the player asked for it.
    JAllCalls::OnRate();
    Step();
    EXPECT_EQ(log.Count(store), 1);
    // Without the review component the rate button goes to the store and says why.
    eng::DestroyImmediate(ads->GetComponent<InAppReviewManager>());
    JAllCalls::OnRate();
    EXPECT_EQ(log.Count(store), 2);
    // The launcher was never reached, as store links are only logged here; the two requests show
    // in the log count instead.
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(ToastOverlay::History().back(), "Error Loading Rate PopUp");
}

TEST_F(ServicesTest, NotificationsWaitInTheStoreAndShowAsToastsAtTheFirstStartAfterTheirTime) {
    StartWith(true);
    JNotification::instance->SetEngagementNotification();
    JNotification::instance->SetEngagementNotification();  // already set: nothing more
    ASSERT_EQ(JNotification::Pending().size(), 2u);
    EXPECT_EQ(JNotification::Pending()[0].due, now + 3600);
    EXPECT_EQ(JNotification::Pending()[1].channel, "game_engagement");
    // While this flag is set, a further engagement request adds nothing, as the second call above
    // shows. Resetting it lets the reward notification be stored next to the two already waiting.
    eng::Settings::SetInt("IsNotificationSet", 0);  // what claiming a daily reward does
    JNotification::instance->SetNotification(0, 30, 0, "Daily reward", "Your reward is ready", "");
    ASSERT_EQ(JNotification::Pending().size(), 3u);
    EXPECT_EQ(JNotification::Pending()[2].channel, "game_reward");

    // The next start, 2 hours later: the two due ones show, the 3-hour one waits.
    now += 2 * 3600;
    // The history is static and may hold toasts from the first start, so it is emptied to leave
    // only what the second start shows.
    ToastOverlay::History().clear();
    {
        // A second engine stands in for the next launch. The block ends it before the checks, and
        // the notifications reach it through the store, not through the first ads object.
        eng::Engine next;
        eng::CreateObject("Ads").AddComponent<JNotification>();
        next.Step(0.1f);
    }
    // Both toasts are listed after a single 0.1 s frame although each is displayed for two
    // seconds, so the history tells what was requested, not what is on screen. They come in the
    // order in which they were stored.
    EXPECT_EQ(ToastOverlay::History(), (std::vector<std::string>{"More Levels!: More Levels to Finish",
                                                                 "Daily reward: Your reward is ready"}));
    EXPECT_EQ(JNotification::Pending().size(), 1u);
}

TEST_F(ServicesTest, WithTheNotificationSwitchOffNothingIsEverScheduled) {
    StartWith(false);
    JNotification::instance->SetEngagementNotification();
    JNotification::instance->SetNotification(1, 0, 0, "t", "m", "");
    EXPECT_TRUE(JNotification::Pending().empty());
    // The flag must stay 0 as well, otherwise the game would take the notifications as set
    // although none was stored.
    EXPECT_EQ(eng::Settings::GetInt("IsNotificationSet", 0), 0);
}

TEST_F(ServicesTest, SigningInToTheLocalProfileCreditsOnceAndKeepsAchievements) {
    StartWith(true);
    // An unlock before sign-in leaves no trace and is not caught up later; the same call has to be
    // made again once the player is signed in.
    JAllCalls::UnlockAchivments(0);
    EXPECT_EQ(eng::Settings::GetInt("Achievement_" + JAds::googleAchievementIDs[0], 0), 0) << "not signed in";
    JAllCalls::SignInGoogle();
    EXPECT_TRUE(JAllCalls::IsConnectedWithGoogle());
    EXPECT_EQ(eng::Settings::GetString("IsSignInGoogleCreditGet", ""), "true");
    // Repeats the callback by hand: the stored credit flag must keep the 250 coins from being
    // announced a second time, so the toast is counted and not merely looked for.
    JAllCalls::CallBackSignInGoogle();
    EXPECT_EQ(std::count(ToastOverlay::History().begin(), ToastOverlay::History().end(),
                         "Successfully Get 250 Coins for Sign In"),
              1);
    JAllCalls::UnlockAchivments(0);
    JAllCalls::UnlockAchivments(5);  // past the five ids: nothing
    JAllCalls::SubmitScore(120);
    // The lower score comes second on purpose, because simply storing the latest one would leave
    // 80 instead of 120.
    JAllCalls::SubmitScore(80);
    EXPECT_EQ(eng::Settings::GetInt("Achievement_" + JAds::googleAchievementIDs[0], 0), 100);
    EXPECT_EQ(eng::Settings::GetInt("LeaderboardBest", 0), 120);
}

TEST_F(ServicesTest, SharingWithoutAWindowSaysSoAndClaimsNothing) {
    StartWith(true);
    JAllCalls::Share();
    // The text to share is prepared even though it cannot be shown, so its content can be checked
    // without a window.
    EXPECT_NE(JFacebook::instance->lastShared.find(JAds::applicationIdentifier), std::string::npos);
    EXPECT_EQ(ToastOverlay::History().back(), "Sharing needs the game window");
    EXPECT_FALSE(JAllCalls::IsConnectedWithFacebook());
}

TEST_F(ServicesTest, TheAnalyticsCheckAnswersOnTheNextFrameAndLogsAMissingPlatform) {
    StartWith(true);
    eng::LogCapture log;
    auto& ok = ads->AddComponent<JFirebaseManager>();
    auto& missing = eng::CreateObject("Other").AddComponent<JFirebaseManager>();
    // Changing the status after AddComponent still works because the check has not run yet; it
    // answers only once frames are stepped.
    missing.dependencyStatus = "UnavailableMissing";
    Step(2);
    EXPECT_TRUE(ok.hasDefaultApp);
    EXPECT_FALSE(missing.hasDefaultApp);
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
}

TEST_F(ServicesTest, ToastsShowOneAfterAnotherForTwoSecondsEach) {
    StartWith(true);
    JAllCalls::ToastMessage("first");
    JAllCalls::ToastMessage("second");
    Step();
    EXPECT_EQ(ToastOverlay::Current(), "first");
    // Twenty frames of 0.1 s are two seconds. The single frame before them has already put the
    // first toast up, so the change falls within this stretch instead of exactly on its end.
    Step(20);
    EXPECT_EQ(ToastOverlay::Current(), "second");
    Step(20);
    EXPECT_EQ(ToastOverlay::Current(), "");
}

}  // namespace

namespace {

// Credits depend on how long the player was away, so this fixture replaces the clock JAllCalls
// reads and plays the focus changes itself. No frames pass while the player is away.
class CreditsTest : public adstest::AdsRig {
protected:
    void SetUp() override {
        AdsRig::SetUp();
        JAllCalls::realClock = [] { return clock; };
        clock = 100;
        // Both values are static; a request left pending or a try counted by an earlier test would
        // change the first answer here.
        JAllCalls::freeCreditType.clear();
        JAllCalls::subscriptionCount = 0;
        eng::LinkOpener::SetLauncher([](const std::string&) { return true; });
        Start();
        Step(2);
    }
    void TearDown() override {
        JAllCalls::realClock = nullptr;
        eng::LinkOpener::SetLauncher({});
        AdsRig::TearDown();
    }
    // The player leaves for `away` seconds and comes back.
    void Away(double away) {
        // The order matters: focus is lost at the old time and regained at the new one, so exactly
        // the given number of seconds lies between the two reports.
        JAllCalls::instance->OnFocusChanged(false);
        clock += away;
        JAllCalls::instance->OnFocusChanged(true);
    }
    const std::string& Last() { return ToastOverlay::History().back(); }
    static inline double clock = 0;
};

// The first return after 1 s is refused, the second equally quick one is credited, and a third
// request is turned down at once. The last return after 10 s proves that the refused request left
// nothing behind that could still pay.
TEST_F(CreditsTest, AQuickReturnFromSharingAsksAgainOnceAndThenCreditsAnyway) {
    JAllCalls::WhatsAppGroupShareToGetCoins();
    Away(1);
    EXPECT_EQ(Last(), "Must Share With Group, Try Again");
    EXPECT_EQ(eng::Settings::GetString("IsWhatsAppGroupCreditGet", ""), "");
    JAllCalls::WhatsAppGroupShareToGetCoins();
    Away(1);
    EXPECT_EQ(Last(), "Successfully Rewarded 1000 Coins");
    EXPECT_EQ(eng::Settings::GetString("IsWhatsAppGroupCreditGet", ""), "true");
    EXPECT_EQ(JAdsNameSpace::GameData::GetCoins(), 1000) << "the message's coins are granted";
    JAllCalls::WhatsAppGroupShareToGetCoins();
    EXPECT_EQ(Last(), "Already Rewarded for sharing");
    Away(10);
    EXPECT_EQ(JAdsNameSpace::GameData::GetCoins(), 1000) << "nothing was pending";
}

TEST_F(CreditsTest, SharingLongEnoughCreditsAtOnce) {
    // Three seconds are enough on the first try, whereas one second was not for the group share,
    // and this share has its own amount of 200 coins.
    JAllCalls::WhatsAppNormalShareToGetCoins();
    Away(3);
    EXPECT_EQ(Last(), "Successfully Rewarded 200 Coins");
    EXPECT_EQ(JAdsNameSpace::GameData::GetCoins(), 200);
}

// Two seconds away are refused and three are accepted, which places the limit above 2 s and no
// higher than 3 s. A second try passes even after 2 s.
TEST_F(CreditsTest, SubscribingNeedsThreeSecondsAwayOrASecondTry) {
    JAllCalls::OnYoutubeSubscribeClick();
    Away(2);
    EXPECT_EQ(Last(), "Must subscribe to channel, Try Again");
    EXPECT_EQ(eng::Settings::GetString("IsSubscribeChannel", ""), "");
    JAllCalls::OnYoutubeSubscribeClick();
    Away(2);
    EXPECT_EQ(eng::Settings::GetString("IsSubscribeChannel", ""), "true") << "the second quick return";
    // The second try left the flag at true, so it is removed; otherwise the final check would pass
    // without a new credit.
    eng::Settings::DeleteKey("IsSubscribeChannel");
    JAllCalls::OnYoutubeSubscribeClick();
    Away(3);
    EXPECT_EQ(Last(), "You just rewarded 1,000 coins for subscribing our channel");
    EXPECT_EQ(eng::Settings::GetString("IsSubscribeChannel", ""), "true");
}

}  // namespace

namespace {

// Builds a small free-credit page with a sign-in and a subscribe button next to the ads object, so
// the page's own focus handling can be tested apart from that of JAllCalls.
class FreeCreditPageTest : public adstest::AdsRig {
protected:
    void SetUp() override {
        AdsRig::SetUp();
        JAllCalls::realClock = [] { return clock; };
        clock = 500;
        eng::LinkOpener::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Start();
        auto& page = eng::CreateObject("FreeCredit");
        auto& signIn = eng::CreateObject("SignInG", &page).AddComponent<eng::Button>();
        auto& subscribe = eng::CreateObject("Subscribe", &page);
        credit = &page.AddComponent<JFreeCredit>();
        // The page refers to its buttons through these fields, which are filled before the first
        // frame runs.
        credit->signInG = eng::Ref<eng::Selectable>(&signIn);
        credit->subscribeYT = eng::Ref<eng::Selectable>(&subscribe.AddComponent<eng::Button>());
        button = &subscribe.AddComponent<SubscribeButton>();
        Step(2);
    }
    void TearDown() override {
        JAllCalls::realClock = nullptr;
        eng::LinkOpener::SetLauncher({});
        AdsRig::TearDown();
    }
    // Only the return is reported, to the page alone. Time away therefore counts from the moment a
    // link was opened, and calls in a row add up.
    void Away(double away) {
        clock += away;
        credit->OnFocusChanged(true);
    }
    const std::string& Last() { return ToastOverlay::History().back(); }
    static inline double clock = 0;
    JFreeCredit* credit = nullptr;
    SubscribeButton* button = nullptr;
    std::vector<std::string> opened;
};

TEST_F(FreeCreditPageTest, AVideoCreditsOnlyAfterTwentySecondsAwayAndStaysPendingUntilThen) {
    // Which of the listed videos opens is left to the page, so the test asks only that the address
    // is one of them.
    credit->WatchYouTubeVideo();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(std::find(JAds::youTubeVideoUrls.begin(), JAds::youTubeVideoUrls.end(), opened[0]),
              JAds::youTubeVideoUrls.end());
    Away(19);
    EXPECT_EQ(Last(), "Must watch a video, Try again");
    EXPECT_EQ(JAdsNameSpace::GameData::GetCoins(), 0);
    // The refused return neither cancels the request nor restarts its time: 19 s and 1 s make the
    // 20 s needed. A restart would leave only 1 s here and no coins.
    Away(1);  // 20 s since the video was opened
    EXPECT_EQ(Last(), "You just rewarded 50 coins for subscribing our channel");
    EXPECT_EQ(JAdsNameSpace::GameData::GetCoins(), 50);
    // Another 30 s would be long enough to pay again if the request were still pending after the
    // credit.
    Away(30);
    EXPECT_EQ(JAdsNameSpace::GameData::GetCoins(), 50) << "paid once";
}

TEST_F(FreeCreditPageTest, ASubscriptionCreditedSwitchesTheSubscribeButtonsOff) {
    credit->OnYoutubeSubscribeBy();
    Away(1);
    EXPECT_EQ(Last(), "Must subscribe to channel, Try Again");
    EXPECT_TRUE(button->Enabled());
    // As with JAllCalls, the second quick return is credited. Only that credit may switch the
    // buttons off, which is why the button is still checked as enabled before this try.
    credit->OnYoutubeSubscribeBy();
    Away(1);
    EXPECT_EQ(Last(), "You just rewarded 1,000 coins for subscribing our channel");
    EXPECT_EQ(eng::Settings::GetString("IsSubscribeChannel", ""), "true");
    EXPECT_FALSE(button->Enabled()) << "the button heard the subscription";
    EXPECT_FALSE(credit->subscribeYT->interactable);
    EXPECT_TRUE(credit->signInG->interactable);
    JAllCalls::SignInGoogle();
    // The page is asked to look at the credits again after the sign-in, and only then is the
    // sign-in button expected to be off.
    credit->CheckCreditStuff();
    EXPECT_FALSE(credit->signInG->interactable);
}

}  // namespace
