#include <fstream>

#include "engine/core/Log.h"
#include "engine/net/LinkOpener.h"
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
        JAllCalls::rateCounter = 0;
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
    for (int i = 0; i < 3; ++i) JAllCalls::LoadDefaultRateDesign();
    Step();
    EXPECT_TRUE(log.Contains("Error For App Review is PlayStoreNotFound"));
    EXPECT_EQ(log.Count(store), 0) << "the automatic prompt fails quietly";
    JAllCalls::OnRate();
    Step();
    EXPECT_EQ(log.Count(store), 1);
    // Without the review component the rate button goes to the store and says why.
    eng::DestroyImmediate(ads->GetComponent<InAppReviewManager>());
    JAllCalls::OnRate();
    EXPECT_EQ(log.Count(store), 2);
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
    eng::Settings::SetInt("IsNotificationSet", 0);  // what claiming a daily reward does
    JNotification::instance->SetNotification(0, 30, 0, "Daily reward", "Your reward is ready", "");
    ASSERT_EQ(JNotification::Pending().size(), 3u);
    EXPECT_EQ(JNotification::Pending()[2].channel, "game_reward");

    // The next start, 2 hours later: the two due ones show, the 3-hour one waits.
    now += 2 * 3600;
    ToastOverlay::History().clear();
    {
        eng::Engine next;
        eng::CreateObject("Ads").AddComponent<JNotification>();
        next.Step(0.1f);
    }
    EXPECT_EQ(ToastOverlay::History(), (std::vector<std::string>{"More Levels!: More Levels to Finish",
                                                                 "Daily reward: Your reward is ready"}));
    EXPECT_EQ(JNotification::Pending().size(), 1u);
}

TEST_F(ServicesTest, WithTheNotificationSwitchOffNothingIsEverScheduled) {
    StartWith(false);
    JNotification::instance->SetEngagementNotification();
    JNotification::instance->SetNotification(1, 0, 0, "t", "m", "");
    EXPECT_TRUE(JNotification::Pending().empty());
    EXPECT_EQ(eng::Settings::GetInt("IsNotificationSet", 0), 0);
}

TEST_F(ServicesTest, SigningInToTheLocalProfileCreditsOnceAndKeepsAchievements) {
    StartWith(true);
    JAllCalls::UnlockAchivments(0);
    EXPECT_EQ(eng::Settings::GetInt("Achievement_" + JAds::googleAchievementIDs[0], 0), 0) << "not signed in";
    JAllCalls::SignInGoogle();
    EXPECT_TRUE(JAllCalls::IsConnectedWithGoogle());
    EXPECT_EQ(eng::Settings::GetString("IsSignInGoogleCreditGet", ""), "true");
    JAllCalls::CallBackSignInGoogle();
    EXPECT_EQ(std::count(ToastOverlay::History().begin(), ToastOverlay::History().end(),
                         "Successfully Get 250 Coins for Sign In"),
              1);
    JAllCalls::UnlockAchivments(0);
    JAllCalls::UnlockAchivments(5);  // past the five ids: nothing
    JAllCalls::SubmitScore(120);
    JAllCalls::SubmitScore(80);
    EXPECT_EQ(eng::Settings::GetInt("Achievement_" + JAds::googleAchievementIDs[0], 0), 100);
    EXPECT_EQ(eng::Settings::GetInt("LeaderboardBest", 0), 120);
}

TEST_F(ServicesTest, SharingWithoutAWindowSaysSoAndClaimsNothing) {
    StartWith(true);
    JAllCalls::Share();
    EXPECT_NE(JFacebook::instance->lastShared.find(JAds::applicationIdentifier), std::string::npos);
    EXPECT_EQ(ToastOverlay::History().back(), "Sharing needs the game window");
    EXPECT_FALSE(JAllCalls::IsConnectedWithFacebook());
}

TEST_F(ServicesTest, ToastsShowOneAfterAnotherForTwoSecondsEach) {
    StartWith(true);
    JAllCalls::ToastMessage("first");
    JAllCalls::ToastMessage("second");
    Step();
    EXPECT_EQ(ToastOverlay::Current(), "first");
    Step(20);
    EXPECT_EQ(ToastOverlay::Current(), "second");
    Step(20);
    EXPECT_EQ(ToastOverlay::Current(), "");
}

}  // namespace
