/*
 * Sends the player out to a channel or video page and pays coins on return. The two opening
 * methods record the pending kind in freeCreditType and the leaving time in nativeOutTime;
 * OnFocusChanged() then compares the time away with a minimum and either pays or shows a toast. A
 * paid subscription is also stored in the settings, from which CheckCreditStuff() decides which
 * buttons to switch off.
 */
#include "game/ads/JFreeCredit.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/LinkOpener.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Selectable.h"
#include "game/ads/GameData.h"
#include "game/ads/JAds.h"
#include "game/ads/JAllCalls.h"

namespace {
// Minimum real seconds away for each kind of credit; reaching the figure exactly is enough.
constexpr double kSubscribeSeconds = 3;
constexpr double kVideoSeconds = 20;
}  // namespace

void JFreeCredit::Describe(eng::TypeBuilder<JFreeCredit>& d) {
    d.Field("subscribeYT", &JFreeCredit::subscribeYT);
    d.Field("signInG", &JFreeCredit::signInG);
    d.Field("signInF", &JFreeCredit::signInF);
    d.Field("watchBtn", &JFreeCredit::watchBtn);
    d.Field("youTubeVideoUrl", &JFreeCredit::youTubeVideoUrl);
    d.Method("OnYoutubeSubscribeBy", &JFreeCredit::OnYoutubeSubscribeBy);
    d.Method("WatchYouTubeVideo", &JFreeCredit::WatchYouTubeVideo);
}

int JFreeCredit::AddSubscribed(std::function<void()> listener) {
    const int id = s_NextId++;
    s_Subscribed.emplace_back(id, std::move(listener));
    return id;
}

void JFreeCredit::RemoveSubscribed(int id) {
    std::erase_if(s_Subscribed, [id](const auto& l) { return l.first == id; });
}

void JFreeCredit::RaiseSubscribed() {
    const auto listeners = s_Subscribed;  // a listener may remove itself
    for (const auto& [id, fn] : listeners)
        if (fn) fn();
}

void JFreeCredit::OnCreate() {
    instance = eng::Ref<JFreeCredit>(this);
    // A list that is already filled in is kept; only an empty one is taken from JAds.
    if (youTubeVideoUrl.empty()) {
        JAds::EnsureLoaded();
        youTubeVideoUrl = JAds::youTubeVideoUrls;
    }
}

void JFreeCredit::OnStart() {
    CheckCreditStuff();
}

void JFreeCredit::OnDestroy() {
    if (instance.get() == this) instance = {};
}

void JFreeCredit::CheckCreditStuff() {
    auto off = [](eng::Ref<eng::Selectable>& b, const char* key) {
        // This only ever switches a button off; a missing button or any stored value other than
        // "true" leaves it as it was.
        if (eng::Selectable* s = b.get(); s && eng::Settings::GetString(key, "") == "true")
            s->interactable = false;
    };
    off(signInF, "IsSignInFacebookCreditGet");
    off(signInG, "IsSignInGoogleCreditGet");
    off(subscribeYT, "IsSubscribeChannel");
}

void JFreeCredit::OnYoutubeSubscribeBy() {
    JAds::EnsureLoaded();
    freeCreditType = "Subscribe";
    // Kind and time are recorded before the link opens, because opening it may take the focus away
    // and OnFocusChanged() needs both on return.
    nativeOutTime = JAllCalls::RealNow();
    eng::LinkOpener::Open(JAds::youTubeSubUrl);
}

void JFreeCredit::WatchYouTubeVideo() {
    if (youTubeVideoUrl.empty()) return;
    freeCreditType = "Video";
    nativeOutTime = JAllCalls::RealNow();
    eng::LinkOpener::Open(youTubeVideoUrl[static_cast<size_t>(
        eng::Random::Range(0, static_cast<int>(youTubeVideoUrl.size())))]);
}

void JFreeCredit::SubscribeSuccessfully() {
    // Listeners run before the flag and the coins are stored, so one that reads either still sees
    // the old value.
    RaiseSubscribed();
    eng::Settings::SetString("IsSubscribeChannel", "true");
    JAdsNameSpace::GameData::SetCoins(JAdsNameSpace::GameData::GetCoins() + 1000);
    JAllCalls::ToastMessage("You just rewarded 1,000 coins for subscribing our channel");
}

void JFreeCredit::OnFocusChanged(bool focused) {
    if (!focused || freeCreditType.empty()) return;
    const double away = JAllCalls::RealNow() - nativeOutTime;
    if (freeCreditType == "Subscribe") {
        freeCreditType.clear();
        // The counter moves only on returns that were too quick. A first return after 1 second
        // finds 0 and is refused, leaving 1; a second quick return finds 1 and is credited.
        if (away >= kSubscribeSeconds || subscriptionCount++ > 0)
            SubscribeSuccessfully();
        else
            JAllCalls::ToastMessage("Must subscribe to channel, Try Again");
    } else if (freeCreditType == "Video") {
        // A short return keeps both the kind and the start time. Coming back after 12 seconds is
        // refused, but regaining focus 25 seconds after the link was opened pays the 50 coins.
        if (away >= kVideoSeconds) {
            freeCreditType.clear();
            JAdsNameSpace::GameData::SetCoins(JAdsNameSpace::GameData::GetCoins() + 50);
            JAllCalls::ToastMessage("You just rewarded 50 coins for subscribing our channel");
        } else {
            JAllCalls::ToastMessage("Must watch a video, Try again");  // still pending
        }
    }
    // Run after the credit so that a subscription stored just now switches its button off at once.
    CheckCreditStuff();
}

ENG_REGISTER_TYPE(JFreeCredit, "JFreeCredit");
