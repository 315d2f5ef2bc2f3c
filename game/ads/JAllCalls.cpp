/*
 * Forwards advert, rating, game service and sharing requests to the component that handles them,
 * and judges the coin rewards itself. Most calls look up a static instance and do nothing when it
 * is null, so callers need no checks of their own. A sharing or subscribing reward spans two
 * calls: the click records a claim type and a start time, and OnFocusChanged settles it when the
 * player returns. Settings keys remember which rewards were given.
 */
#include "game/ads/JAllCalls.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/LinkOpener.h"
#include "engine/platform/Settings.h"
#include "game/ads/GameData.h"
#include "game/ads/InAppReviewManager.h"
#include "game/ads/JAdController.h"
#include "game/ads/JAds.h"
#include "game/ads/JAdsHandler.h"
#include "game/ads/JFacebook.h"
#include "game/ads/JFreeCredit.h"
#include "game/ads/JGameServices.h"
#include "game/ads/JNotification.h"
#include "game/ui/UIManager.h"

namespace {
JAdController* Mediator() {
    return JAdController::instance.get();
}
JAdsHandler* Handler() {
    return JAdsHandler::instance.get();
}

constexpr double kShareSeconds = 3;

// The credit keys grant the coins the messages name.
void Credit(const char* key, int coins, const char* message) {
    // The key is what the claim methods check to refuse a second payment, so a new credit needs
    // its own key. The coins are added to the balance: 500 held plus 250 gives 750.
    eng::Settings::SetString(key, "true");
    JAdsNameSpace::GameData::SetCoins(JAdsNameSpace::GameData::GetCoins() + coins);
    JAllCalls::ToastMessage(message);
}
}  // namespace

void JAllCalls::Describe(eng::TypeBuilder<JAllCalls>& d) {
    // The console and scripted runs reach the services through these.
    d.Method("ShowRewardedVideo", std::function<void(JAllCalls&)>([](JAllCalls&) { ShowRewardedVideo(); }));
    // The targets are static, so the lambda takes the component reference and ignores it.
    d.Method("ShowDirectAds", std::function<void(JAllCalls&)>([](JAllCalls&) { ShowDirectAds(); }));
    d.Method("ShowMoreGames", std::function<void(JAllCalls&)>([](JAllCalls&) { ShowMoreGames(); }));
    d.Method("AcceptTerms", std::function<void(JAllCalls&)>([](JAllCalls&) { AcceptTerms(); }));
    d.Method("Share", std::function<void(JAllCalls&)>([](JAllCalls&) { Share(); }));
    d.Method("OnRate", std::function<void(JAllCalls&)>([](JAllCalls&) { OnRate(); }));
    d.Method("SignInGoogle", std::function<void(JAllCalls&)>([](JAllCalls&) { SignInGoogle(); }));
}

void JAllCalls::AcceptTerms() {
    // Stored before the networks are started, and stored even when no controller exists yet.
    eng::Settings::SetInt("IsAccepted", 1);
    if (JAdController* c = Mediator()) c->InitializeAdsAfterAgeSelection();
}

void JAllCalls::OnCreate() {
    instance = eng::Ref<JAllCalls>(this);
}

void JAllCalls::OnDestroy() {
    if (instance.get() == this) instance = {};
}

int JAllCalls::GetAge() {
    // An age that was never saved reads as 22.
    return eng::Settings::GetInt("UserAge", 22);
}

void JAllCalls::SetAge(int value) {
    eng::Settings::SetInt("UserAge", value);
}

void JAllCalls::ShowAdAt(eJAdsPage page, float xval, float yval) {
    if (JAdController* controller = Mediator()) controller->ShowAd(NameOf(page), xval, yval);
}

// The big house advert is offered until it has been shown once; the menu page advert follows anyway.
void JAllCalls::ShowAdvanceAd() {
    // The left side is tested first, so once the count is above zero the handler is not asked
    // again and the count just keeps rising. While ShowCBigAds returns false the count stays 0 and
    // the next call tries again.
    if (bigAdShownedCount > 0 || (Handler() && Handler()->ShowCBigAds())) ++bigAdShownedCount;
    ShowAdAt(eJAdsPage::menu, 0.75f, 0.75f);
}

void JAllCalls::ShowLoadingAds() {
    if (JAdController* c = Mediator()) c->ShowLoadingAds();
}

void JAllCalls::ShowDirectAds() {
    if (JAdController* c = Mediator()) c->ShowDirectAds();
}

void JAllCalls::ShowBanner() {
    if (JAdController* c = Mediator()) c->ShowBanner();
}

void JAllCalls::HideBanner() {
    if (JAdController* c = Mediator()) c->HideBanner();
}

void JAllCalls::ShowRewardedVideo() {
    if (JAdController* c = Mediator())
        c->ShowRewardedVideo();
    else
        eng::Log::Info("Rewarded video asked for: no ad mediator is running");
}

void JAllCalls::CallBackVideo() {
    if (JAdController* c = Mediator()) c->SetIVRTimer();
    if (Tavrin::UIManager* ui = Tavrin::UIManager::Instance()) ui->CallBackVideo();
}

bool JAllCalls::IsAdsDisable() {
    // Without a controller this is false, whatever the static flag holds.
    return Mediator() && JAdController::IsAdsdisable;
}

void JAllCalls::ShowCSmallBanner() {
    if (JAdsHandler* h = Handler()) h->ShowCBannerAds();
}

void JAllCalls::ShowBigAd() {
    if (JAdsHandler* h = Handler()) h->ShowCBigAds();
}

void JAllCalls::ShowNewsAd() {
    if (JAdsHandler* h = Handler()) h->ShowNewsAds();
}

bool JAllCalls::IsNewsAdsAvailable() {
    return Handler() && Handler()->IsNewsAdsAvailable();
}

void JAllCalls::ShowMoreGames() {
    if (JAdsHandler* h = Handler()) h->ShowMoreGame();
}

void JAllCalls::HideAll() {
    if (JAdsHandler* h = Handler()) h->HideAll();
}

void JAllCalls::ShowExitPage() {
    if (JAdsHandler* h = Handler()) h->ShowExitPage();
}

void JAllCalls::ShowExitPage2() {
    if (JAdsHandler* h = Handler()) h->ShowExitPage2();
}

void JAllCalls::ShowFreeCredit() {
    if (JAdsHandler* h = Handler()) h->ShowFreeCredit();
}

std::string JAllCalls::StorePage() {
    // Both parts come from the catalogue, so it has to be loaded before they are joined.
    JAds::EnsureLoaded();
    return JAds::storePagePrefix + JAds::applicationIdentifier;
}

// Tried on every third call, and no more once the prompt has been launched four times.
void JAllCalls::LoadDefaultRateDesign() {
    InAppReviewManager* review = InAppReviewManager::instance.get();
    if (!review) return;
    // Calls made while no review manager exists are not counted. After that, calls 3, 6, 9 and so
    // on can launch the prompt.
    ++rateCounter;
    // The stored count rises in LoadedDefaultRating and not here, so a launch that never reports
    // back does not use up one of the four.
    if (RatePopUpShownedCount() > 3 || rateCounter % 3 != 0) return;
    showingDefaultRate = true;
    review->LaunchIt();
}

void JAllCalls::OnRate() {
    // With a review manager the request ends there; without one the store page opens instead and a
    // message is shown.
    if (InAppReviewManager* review = InAppReviewManager::instance.get()) {
        review->LaunchIt();
        return;
    }
    eng::LinkOpener::Open(StorePage());
    ToastMessage("Error Loading Rate PopUp");
}

void JAllCalls::ErrorLoadingRate() {
    eng::LinkOpener::Open(StorePage());
}

void JAllCalls::LoadedDefaultRating() {
    SetRatePopUpShownedCount(RatePopUpShownedCount() + 1);
}

int JAllCalls::RatePopUpShownedCount() {
    return eng::Settings::GetInt("RatePopUpShownedCount", 0);
}

void JAllCalls::SetRatePopUpShownedCount(int value) {
    eng::Settings::SetInt("RatePopUpShownedCount", value);
}

void JAllCalls::SignInGoogle() {
    if (JGameServices* g = JGameServices::instance.get()) g->SignIn();
}

bool JAllCalls::IsConnectedWithGoogle() {
    const JGameServices* g = JGameServices::instance.get();
    return g && g->IsConnected();
}

void JAllCalls::CallBackSignInGoogle() {
    // Signing in can happen many times, but the stored key lets the 250 coins be paid once.
    if (eng::Settings::GetString("IsSignInGoogleCreditGet", "") != "true")
        Credit("IsSignInGoogleCreditGet", 250, "Successfully Get 250 Coins for Sign In");
}

void JAllCalls::ShowLeaderboard() {
    if (JGameServices* g = JGameServices::instance.get()) g->ShowLeaderBoard();
}

void JAllCalls::ShowAchivements() {
    if (JGameServices* g = JGameServices::instance.get()) g->ShowAchivements();
}

void JAllCalls::SubmitScore(long score) {
    if (JGameServices* g = JGameServices::instance.get()) g->SubmitScore(score);
}

void JAllCalls::UnlockAchivments(int n) {
    if (JGameServices* g = JGameServices::instance.get()) g->UnlockAchivements(n);
}

void JAllCalls::Share() {
    if (JFacebook* f = JFacebook::instance.get()) f->Share();
}

void JAllCalls::OnWhatsAppShare() {
    if (JFacebook* f = JFacebook::instance.get()) f->Share();
}

void JAllCalls::LikeFBPage() {
    JAds::EnsureLoaded();
    eng::LinkOpener::Open(JAds::facebookPage);
}

double JAllCalls::RealNow() {
    // The steady clock never runs backwards, so changing the device's time does not affect a
    // claim. Its starting point is arbitrary, so only differences between two readings mean
    // anything.
    if (realClock) return realClock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void JAllCalls::WhatsAppGroupShareToGetCoins() {
    if (eng::Settings::GetString("IsWhatsAppGroupCreditGet", "") == "true") {
        ToastMessage("Already Rewarded for sharing");
        return;
    }
    // The claim and its start time are set before Share, because sharing may take the focus away
    // at once. There is one slot for claims, so starting another replaces this one.
    freeCreditType = "WhatsAppGroup";
    nativeOutTime = RealNow();
    Share();
}

void JAllCalls::WhatsAppNormalShareToGetCoins() {
    if (eng::Settings::GetString("IsWhatsAppNormalCreditGet", "") == "true") {
        ToastMessage("Already Rewarded for sharing");
        return;
    }
    freeCreditType = "WhatsAppNormal";
    nativeOutTime = RealNow();
    Share();
}

void JAllCalls::OnYoutubeSubscribeClick() {
    JAds::EnsureLoaded();
    // Replaces any claim still waiting, and is judged by the same time rule as sharing.
    freeCreditType = "Subscribe";
    nativeOutTime = RealNow();
    eng::LinkOpener::Open(JAds::youTubeSubUrl);
}

void JAllCalls::SetSubscriptionOnOverCount() {
    // Records the subscription without paying coins; OnFocusChanged comes here after repeated
    // short visits.
    eng::Settings::SetString("IsSubscribeChannel", "true");
    subscriptionCount = 0;
}

void JAllCalls::OnFocusChanged(bool focused) {
    // Losing focus needs no action, as the click already stored the time. Returning without a
    // claim is an ordinary return to the game.
    if (!focused || freeCreditType.empty()) return;
    const double now = RealNow();
    // Exactly 3 seconds is enough; 2.9 is not.
    const bool long_enough = now - nativeOutTime >= kShareSeconds;
    // Copied and then cleared, so one claim is settled once and a later change of focus cannot pay
    // it again.
    const std::string type = freeCreditType;
    freeCreditType.clear();
    if (type == "WhatsAppGroup" || type == "WhatsAppNormal") {
        const bool group = type == "WhatsAppGroup";
        // A reference, so the increment below reaches the right member. These counters belong to
        // the component and start at zero with a new one, unlike the static subscriptionCount.
        int& quick = group ? whatsAppGCount : whatsAppNCount;
        // The counter moves only on a short absence. The first short return is refused with a
        // message; a second one finds the counter at 1, fails this test and goes on to the credit.
        if (!long_enough && quick++ == 0) {
            ToastMessage("Must Share With Group, Try Again");
            return;
        }
        if (group)
            Credit("IsWhatsAppGroupCreditGet", 1000, "Successfully Rewarded 1000 Coins");
        else
            Credit("IsWhatsAppNormalCreditGet", 200, "Successfully Rewarded 200 Coins");
        nativeOutTime = now;
    } else if (type == "Subscribe") {
        if (long_enough) {
            // Subscribers to this event are told before the key is written and the coins are
            // added.
            JFreeCredit::RaiseSubscribed();
            Credit("IsSubscribeChannel", 1000, "You just rewarded 1,000 coins for subscribing our channel");
            return;
        }
        ToastMessage("Must subscribe to channel, Try Again");
        // The first short visit brings the count to 1 and just shows the message; the second
        // brings it to 2, which marks the channel as subscribed and resets the count, with no
        // coins added.
        if (++subscriptionCount >= 2) SetSubscriptionOnOverCount();
    }
}

void JAllCalls::ToastMessage(std::string_view msg) {
    // Without a notification component the message is dropped, so nothing should depend on the
    // player having seen it.
    if (JNotification* n = JNotification::instance.get()) n->ToastMessage(msg);
}

ENG_REGISTER_TYPE(JAllCalls, "JAllCalls");
