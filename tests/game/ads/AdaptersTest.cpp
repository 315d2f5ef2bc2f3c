/*
 * Checks the three network adapters one by one, without the mediator's chains and timers. The
 * player's age is stored first, then the adapters start and load, and the tests count the requests
 * each network receives while adverts are shown and closed. The last test needs no network: it
 * checks which event strings count as a reward.
 */
#include "tests/game/ads/AdsRig.h"

namespace {

class AdaptersTest : public adstest::AdsRig {
protected:
    // The age must be set before Start, because the networks choose their settings while starting.
    void StartAged(int age) {
        JAllCalls::SetAge(age);
        Start();
        Step(3);
    }
};

TEST_F(AdaptersTest, TheAgeDecidesWhichNetworksServeAndHow) {
    struct Case {
        int age;
        bool facebook;       // initialised and loading
        bool childDirected;  // Google's requests
        bool kidsGameId;     // the third network
    };
    // The boundary lies between 13 and 14: up to 13 Facebook stays off, Google's requests are
    // marked child-directed and Vorta gets its children's id.
    const Case cases[] = {
        {12, false, true, true}, {13, false, true, true}, {14, true, false, false}, {22, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "age " << c.age);
        // Each row has its own engine, stepped directly through e, so adapters from one age do not
        // carry over to the next.
        eng::Engine e;
        JAllCalls::SetAge(c.age);
        Start();
        for (int i = 0; i < 3; ++i) e.Step(0.1f);
        EXPECT_EQ(Facebook().IsInitialized(), c.facebook);
        EXPECT_EQ(Facebook().Requests().empty(), !c.facebook);
        // Without this the loop below would pass on an empty list and prove nothing.
        ASSERT_FALSE(Google().Requests().empty());
        for (const auto& r : Google().Requests()) EXPECT_EQ(r.childDirected, c.childDirected);
        EXPECT_EQ(Vorta().InitializedWith(), c.kidsGameId ? JAds::vortaAndroidIdKids : JAds::vortaAndroidId);
        JAllCalls::ShowBanner();
        EXPECT_EQ(Google().BannerChildDirected(), c.childDirected);
        // Fails only if an advert shows for an age at which the network is off; for the older ages
        // it holds either way.
        EXPECT_FALSE(JFacebookAds::instance->ShowInterstitialAd() && !c.facebook);
    }
}

TEST_F(AdaptersTest, RightAfterShowingAnInterstitialFacebookHasNoneAndStartsLoading) {
    StartAged(22);
    JFacebookAds& fb = *JFacebookAds::instance;
    ASSERT_TRUE(fb.isLoadedInt);
    EXPECT_TRUE(fb.ShowInterstitialAd());
    CloseAd();
    // Counted after closing, so the single extra request is known to come from the failed show
    // that follows.
    const size_t before = Facebook().Requests().size();
    EXPECT_FALSE(fb.ShowInterstitialAd());
    EXPECT_TRUE(fb.isLoadingInt);
    EXPECT_EQ(Facebook().Requests().size(), before + 1);
    EXPECT_FALSE(fb.ShowInterstitialAd()) << "one load at a time";
    EXPECT_EQ(Facebook().Requests().size(), before + 1);
    Step(3);
    EXPECT_TRUE(fb.ShowInterstitialAd());
}

TEST_F(AdaptersTest, GoogleAsksAgainForAMissingVideoOnEveryShowButOnceForTheOthers) {
    StartAged(22);
    // Adverts loaded earlier remain available, so the loop below shows them until none is left.
    Google().SetFillAll(false);
    JGoogleAds& g = *JGoogleAds::instance;
    while (g.ShowInterstitialAd()) CloseAd();
    Step(3);
    const size_t before = Google().Requests().size();
    g.ShowInterstitialAd();  // asks: the last one failed to load
    g.ShowSkipVideo();
    g.ShowSkipVideo();
    // One request from the interstitial and one from each of the two skip videos, which do not
    // wait for a pending load.
    EXPECT_EQ(Google().Requests().size(), before + 3);
    EXPECT_FALSE(g.ShowInterstitialAd()) << "a request is under way";
    EXPECT_EQ(Google().Requests().size(), before + 3);
}

TEST_F(AdaptersTest, TheThirdNetworkPaysOnlyForARewardedShow) {
    StartAged(22);
    int rewards = 0;
    JEngineAds& e = *JEngineAds::instance;
    // The adapter's own handler is kept and called from the counting one; replaced outright, it
    // would never clear isRewarded.
    auto reward = Vorta().events.rewarded;
    Vorta().events.rewarded = [&](AdKind k) {
        reward(k);
        ++rewards;
    };
    e.ShowAds();  // the rewarded placement, without a reward
    CloseAd();
    EXPECT_FALSE(e.isRewarded);
    Step(3);
    EXPECT_TRUE(e.ShowRewardedVideo());
    EXPECT_TRUE(e.isRewarded);
    CloseAd();
    EXPECT_EQ(rewards, 2) << "the network reported both";
    EXPECT_FALSE(e.isRewarded) << "the reward was paid and cleared";
}

TEST_F(AdaptersTest, ThePlugInsEventStringsGrantByTheirWords) {
    struct Case {
        const char* event;
        bool grants;
    };
    // Case matters. REWARDAPPROVED and DISPLAYEDREWARDED grant when they are the whole string but
    // not behind another word, while REWARDAPPROVEDINFO grants in both places.
    const Case cases[] = {
        {"REWARDAPPROVEDINFO", true},
        {"HIDDENREWARDED REWARDAPPROVEDINFO", true},
        {"REWARDAPPROVED", true},
        {"DISPLAYEDREWARDED", true},
        {"HIDDENREWARDED REWARDAPPROVED", false},
        {"LOADEDREWARDED", false},
        {"LOADREWARDEDFAILED DISPLAYEDREWARDED", false},
        {"", false},
        {"rewardapproved", false},
    };
    for (const Case& c : cases) EXPECT_EQ(JRewardVideoHandler::Grants(c.event), c.grants) << c.event;
}

}  // namespace
