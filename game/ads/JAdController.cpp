/*
 * Turns the ads document into adverts. OnStart posts for the document; OnConfiguration keeps a
 * good answer on disk, and a failure falls back to the kept or the shipped copy. Either way
 * Configure parses it into AdsDataHelper, sets up the house adverts and, if the device check
 * passes, goes on to the networks. Later a page name is looked up in the document, its code picks
 * a Show routine, and that routine checks an interval and walks a chain of networks. The routines
 * share three time stamps, so one kind of advert can hold back another.
 */
#include "game/ads/JAdController.h"

#include <sys/utsname.h>

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TextFile.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/net/HttpSystem.h"
#include "engine/net/Utf8.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "game/ads/AdsDataHelper.h"
#include "game/ads/BigAd2017.h"
#include "game/ads/JAds.h"
#include "game/ads/JAdsHandler.h"
#include "game/ads/JAllCalls.h"
#include "game/ads/JEngineAds.h"
#include "game/ads/JFacebookAds.h"
#include "game/ads/JGoogleAds.h"
#include "game/ads/JMoreGameList.h"
#include "game/ads/JNotification.h"

namespace {

// One megabyte, for the download as well as for the files read back from disk.
constexpr std::size_t kMaxDocument = 1 << 20;

enum class Net { Google, Facebook, Engine };

// The preferred network comes first and the other two are its fallbacks. An id without an order of
// its own, such as "Chartboost" or "Adcolony", gets the last line and so starts with Google.
std::array<Net, 3> Chain(std::string_view id) {
    if (id == "Facebook") return {Net::Facebook, Net::Google, Net::Engine};
    if (id == "Vorta") return {Net::Engine, Net::Google, Net::Facebook};
    return {Net::Google, Net::Engine, Net::Facebook};
}

bool Present(Net n) {
    switch (n) {
        case Net::Google:
            return JGoogleAds::instance.get() != nullptr;
        case Net::Facebook:
            return JFacebookAds::instance.get() != nullptr;
        case Net::Engine:
            return JEngineAds::instance.get() != nullptr;
    }
    return false;
}

// A result such as "Linux 6.1.0 x86_64" does not start with a number, so ShouldEnableAds finds no
// version in it and allows adverts.
std::string SystemDescription() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

void JAdController::Describe(eng::TypeBuilder<JAdController>& d) {
    d.Field("defaultServerData", &JAdController::defaultServerData);
    d.Field("lowestAndroidVersion", &JAdController::lowestAndroidVersion);
    d.Field("currentIVRCount", &JAdController::currentIVRCount);
    d.Field("fetchConnectTimeoutMs", &JAdController::fetchConnectTimeoutMs);
    d.Field("fetchTimeoutMs", &JAdController::fetchTimeoutMs);
    d.Method("ShowDirectAds", &JAdController::ShowDirectAds);
    d.Method("ShowRewardedVideo", &JAdController::ShowRewardedVideo);
    d.Method("ShowLoadingAds", &JAdController::ShowLoadingAds);
    d.Method("ShowBanner", &JAdController::ShowBanner);
    d.Method("HideBanner", &JAdController::HideBanner);
    d.Method("InitializeAdsAfterAgeSelection", &JAdController::InitializeAdsAfterAgeSelection);
    d.Method("SetIVRTimer", &JAdController::SetIVRTimer);
}

void JAdController::OnCreate() {
    instance = eng::Ref<JAdController>(this);
    // Both flags are static and outlive the component, so a new controller has to reset them.
    IsAdsdisable = false;
    shouldEnableAds = false;
    // A description set beforehand is kept, which lets the device check run against another
    // system's text.
    if (operatingSystem.empty()) operatingSystem = SystemDescription();
}

void JAdController::OnDestroy() {
    if (instance.get() == this) instance = {};
}

// Empty when there is no data directory; the callers then do without the kept copy.
std::string JAdController::CacheFile() {
    const auto dir = eng::DataDirectory::Path();
    return dir.empty() ? std::string() : (dir / "ads_config.txt").string();
}

void JAdController::OnStart() {
    // Has to come before the JAds fields below are read.
    JAds::EnsureLoaded();
    eng::KeepAcrossScenes(*gameObject().Root());
    // BigAd2017 builds its picture addresses from this, so it is set before any path reaches
    // Configure.
    imagePathUrl = JAds::imagePathUrl;
    if (JAds::xmlUrlAndroid.empty()) {
        eng::Log::Error("Ads configuration: no server address; using the stored document");
        Configure(FallbackDocument());
        return;
    }
    eng::HttpRequest request;
    request.method = eng::HttpRequest::Method::PostForm;
    request.url = JAds::xmlUrlAndroid;
    request.form = {{"appid", JAds::appId}};
    request.requireUtf8 = true;
    request.maxBodyBytes = kMaxDocument;
    request.connectTimeoutMs = fetchConnectTimeoutMs;
    request.totalTimeoutMs = fetchTimeoutMs;
    // The answer may arrive after this component is gone. The Ref then gives null and the answer
    // is dropped.
    eng::Http::Send(std::move(request), [self = eng::Ref<JAdController>(this)](const eng::HttpResult& r) {
        if (JAdController* c = self.get()) c->OnConfiguration(r);
    });
}

void JAdController::OnConfiguration(const eng::HttpResult& r) {
    if (!r.Ok()) {
        eng::Log::Warning("Ads configuration from {}: {} ({}); using the stored document", r.url,
                        eng::FailureName(r.failure), r.error);
        Configure(FallbackDocument());
        return;
    }
    // Kept for the next run without a network: written aside, then moved over the old one.
    if (const std::string file = CacheFile(); !file.empty()) {
        std::error_code ec;
        // Errors land in ec instead of being thrown: failing to keep a copy costs a warning at
        // most, and the fetched document is still used.
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        const std::string tmp = file + ".new";
        {
            // The inner block closes the stream, and so flushes it, before the rename moves the
            // file into place.
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(r.body.data(), static_cast<std::streamsize>(r.body.size()));
        }
        std::filesystem::rename(tmp, file, ec);
        if (ec) eng::Log::Warning("Ads configuration: cannot keep a copy in {}: {}", file, ec.message());
    }
    Configure(r.body);
}

// The last good document of an earlier run, else the one shipped with the game.
std::string JAdController::FallbackDocument() const {
    std::string error;
    if (const std::string file = CacheFile(); !file.empty() && std::filesystem::exists(file)) {
        if (auto cached = eng::TextFile::Read(file, kMaxDocument, "ads document", &error);
            cached && eng::IsValidUtf8(*cached))
            return *cached;
        // `error` stays empty when the file could be read but its text was not UTF-8, which is how
        // the message tells the two cases apart.
        eng::Log::Warning("Ads configuration: the kept copy is unusable ({}); using the shipped one",
                          error.empty() ? "not UTF-8 text" : error);
    }
    auto shipped = eng::TextFile::Read(eng::Resources::FullPath(defaultServerData), kMaxDocument,
                                       "ads document", &error);
    if (!shipped) {
        eng::Log::Error("Ads configuration: {}", error);
        // The empty text still goes through Configure, where the parser copes with missing
        // sections.
        return {};
    }
    // The shipped file may end in a line break; the document itself does not.
    while (!shipped->empty() && (shipped->back() == '\n' || shipped->back() == '\r')) shipped->pop_back();
    return *shipped;
}

void JAdController::Configure(const std::string& document) {
    // The wait for the "ad" and "c" codes counts from here: with an interval of 30 the first of
    // them is due 30 seconds after configuration.
    previousTimeInterestitial = eng::Time::Now();
    AdsDataHelper* helper = AdsDataHelper::instance.get();
    if (!helper) {
        eng::Log::Error("Ads configuration: no AdsDataHelper; no adverts this run");
        return;
    }
    // Parsing comes before the steps below, because BigAd2017 copies its entry out of the helper.
    helper->Initialize(document);
    m_Configured = true;
    if (JMoreGameList* list = JMoreGameList::instance.get()) list->Initialize();
    if (BigAd2017* big = BigAd2017::instance.get()) big->Initialize();
    // The house adverts set up above do not depend on the device check; services, notifications,
    // banner and networks do.
    if (!ShouldEnableAds()) return;
    shouldEnableAds = true;
    if (JAdsHandler* handler = JAdsHandler::instance.get()) handler->ActivateServices();
    if (JNotification* n = JNotification::instance.get()) n->InitializeNotification();
    // Delayed, so InitializeAds below is called first. BannerNetwork looks at the document's
    // banner switch when the call runs.
    Invoke("CreateBanner", 0.4f, [this] { CreateBanner(); });
    InitializeAds();
}

// Reads the version out of the system description. "Android OS 10 / API-29" is cut at the slash,
// loses the ten characters of "Android OS" and then its spaces, and leaves "10", which is above
// the default limit of 5.
bool JAdController::ShouldEnableAds() const {
    std::string os = operatingSystem.substr(0, operatingSystem.find('/'));
    eng::Log::Info("{}", os);
    if (const size_t at = os.find("Android OS"); at != std::string::npos) {
        os.erase(at, 10);
        std::erase(os, ' ');
        // "8.1.0" would fail the whole-text test below, because number parsing stops at the second
        // point. Cut to three characters it reads as 8.1.
        if (os.size() > 4) os.resize(3);
        eng::Log::Info("{}", os);
    }
    float version = 0;
    const auto [end, ec] = std::from_chars(os.data(), os.data() + os.size(), version);
    // The whole text has to be a number. A description that is not one counts as allowed.
    if (ec != std::errc() || end != os.data() + os.size() || os.empty()) return true;
    eng::Log::Info("Version Code found {}", version);
    // Strictly above: with the limit at 5, "5.0" is refused and "5.1.1", shortened to 5.1, passes.
    return version > lowestAndroidVersion;
}

void JAdController::InitializeAds() {
    // Needs both the player's acceptance and the device check, which can come in either order.
    // Configure and InitializeAdsAfterAgeSelection both call this, and the call that finds both in
    // place starts the networks.
    if (eng::Settings::GetInt("IsAccepted", 0) <= 0 || !shouldEnableAds) return;
    if (JEngineAds* e = JEngineAds::instance.get()) e->Initialize();
    if (JGoogleAds* g = JGoogleAds::instance.get()) g->InitializeAll();
    if (JFacebookAds* f = JFacebookAds::instance.get()) f->InitializeAll();
}

void JAdController::InitializeAdsAfterAgeSelection() {
    InitializeAds();
}

void JAdController::ShowAd(std::string_view at, float xval, float yval) {
    // A range that is empty or reversed waits xval itself: (1, 3) gives a time between the two,
    // (2, 2) gives 2 seconds.
    const float wait = xval < yval ? eng::Random::Range(xval, yval) : xval;
    // The page name is copied into the lambda, since the view's text may be gone when the wait
    // ends. A negative wait becomes 0.
    Invoke("ShowAd", std::max(0.f, wait), [this, page = std::string(at)] { ShowAd(page); });
}

void JAdController::ShowAd(std::string_view at) {
    AdsDataHelper* helper = AdsDataHelper::instance.get();
    if (IsAdsdisable || !helper) return;
    // Handled before the lookup because the document's "loading" entry is an on/off word for
    // ShowLoadingAds, not a code for RunCode. "Null" below is not a page name at all and goes
    // straight to the plain interstitial.
    if (at == "loading") {
        ShowLoadingAds();
        return;
    }
    if (at == "Null") {
        Showad();
        return;
    }
    if (const std::string* code = helper->adsPages.Find(at)) RunCode(*code);
}

// A fixed table: the document picks one of these, never a routine by name.
void JAdController::RunCode(std::string_view code) {
    using Routine = void (JAdController::*)();
    // Matching is exact and case-sensitive. A code that is not listed shows nothing, and neither
    // do "0" and "apl", whose routines are empty.
    static constexpr std::pair<std::string_view, Routine> kCodes[] = {
        {"0", &JAdController::Show0},    {"ad", &JAdController::Showad}, {"c", &JAdController::Showc},
        {"f", &JAdController::Showf},    {"ui", &JAdController::Showui}, {"mv", &JAdController::Showmv},
        {"u", &JAdController::Showu},    {"fr", &JAdController::Showfr}, {"ivr", &JAdController::Showivr},
        {"apl", &JAdController::Showapl}};
    for (const auto& [name, routine] : kCodes)
        if (name == code) {
            (this->*routine)();
            return;
        }
}

// True once `interval` seconds have passed since `since`; the time left goes into currentTime.
// With since 100, interval 30 and the clock at 110 it stores 20 and returns false; at exactly 130
// it stores 0 and returns true.
bool JAdController::Due(float since, int interval) {
    const float now = eng::Time::Now();
    currentTime = since + static_cast<float>(interval) - now;
    return now >= since + static_cast<float>(interval);
}

namespace {
// Without a helper the callers get a static default with intervals of 0, so they need no null
// check and the reference stays valid.
const Adstiming& Timing() {
    static const Adstiming none;
    AdsDataHelper* h = AdsDataHelper::instance.get();
    return h ? h->adsTiming : none;
}
}  // namespace

void JAdController::Showad() {
    if (!Due(previousTimeInterestitial, Timing().interstitial)) return;
    ShowInterstitialWithPriority("Google");
    // Renewed whether or not a network had something to show, so a failed try also starts a new
    // wait.
    previousTimeInterestitial = eng::Time::Now();
}

void JAdController::Showc() {
    if (!Due(previousTimeInterestitial, Timing().interstitial)) return;
    ShowInterstitialWithPriority("Chartboost");
    previousTimeSkipVideo = eng::Time::Now();
}

void JAdController::Showf() {
    if (!Due(previousTimeRewardedOrIVR, Timing().interstitial)) return;
    ShowInterstitialWithPriority("Facebook");
}

void JAdController::Showui() {
    if (!Due(previousTimeRewardedOrIVR, Timing().interstitial)) return;
    ShowInterstitialWithPriority("Vorta");
    previousTimeRewardedOrIVR = eng::Time::Now();
}

void JAdController::Showmv() {
    if (!Due(previousTimeRewardedOrIVR, Timing().video)) return;
    ShowSkipVideoWithPriority("Vorta");
    previousTimeRewardedOrIVR = eng::Time::Now();
}

void JAdController::Showu() {
    if (!Due(previousTimeSkipVideo, Timing().video)) return;
    ShowSkipVideoWithPriority("Vorta");
    previousTimeRewardedOrIVR = eng::Time::Now();
}

void JAdController::Showfr() {
    if (!Due(previousTimeRewardedOrIVR, Timing().video)) return;
    // No toast here: when no network has a video, the page simply goes without one.
    ShowRewardedVideoWithPriority("Facebook", false);
}

// Takes turns over the calls that are due: interstitial, skippable video, rewarded video, then
// from the start. The turn moves on even if nothing was shown, while a call that comes too early
// leaves it alone.
void JAdController::Showivr() {
    // currentIVRCount is a registered field, so it may hold 0; that would land in the default
    // branch and begin the round with the rewarded video.
    if (currentIVRCount == 0) currentIVRCount = 1;
    if (!Due(previousTimeRewardedOrIVR, Timing().interstitial)) return;
    switch (currentIVRCount) {
        case 1:
            ShowInterstitialWithPriority(Timing().priorityInt);
            currentIVRCount = 2;
            break;
        case 2:
            ShowSkipVideoWithPriority(Timing().priorityVideo);
            currentIVRCount = 3;
            break;
        // Covers 3 and any value out of range, and leads back to the first step.
        default:
            ShowRewardedVideo();
            currentIVRCount = 1;
            break;
    }
    previousTimeRewardedOrIVR = eng::Time::Now();
}

// Asks the networks in chain order and stops at the first that shows something. The walk needs the
// component of each network it reaches: a missing one ends it with false.
bool JAdController::ShowInterstitialWithPriority(std::string_view id) {
    for (Net n : Chain(id)) {
        if (!Present(n)) return false;
        const bool shown = n == Net::Google     ? JGoogleAds::instance->ShowInterstitialAd()
                           : n == Net::Facebook ? JFacebookAds::instance->ShowInterstitialAd()
                                                : JEngineAds::instance->ShowInterstitialAd();
        if (shown) return true;
    }
    return false;
}

bool JAdController::ShowSkipVideoWithPriority(std::string_view id) {
    for (Net n : Chain(id)) {
        if (!Present(n)) return false;
        // Facebook's turn uses its ordinary interstitial, while the other two have a call for
        // skippable video.
        const bool shown = n == Net::Google     ? JGoogleAds::instance->ShowSkipVideo()
                           : n == Net::Facebook ? JFacebookAds::instance->ShowInterstitialAd()
                                                : JEngineAds::instance->ShowSkipVideoAd();
        if (shown) return true;
    }
    return false;
}

bool JAdController::ShowRewardedVideoWithPriority(std::string_view id, bool toastMessage) {
    for (Net n : Chain(id)) {
        if (!Present(n)) return false;
        const bool shown = n == Net::Google     ? JGoogleAds::instance->ShowRewardedVideo()
                           : n == Net::Facebook ? JFacebookAds::instance->ShowRewardedVideo()
                                                : JEngineAds::instance->ShowRewardedVideo();
        if (shown) return true;
    }
    // Reached only after all three networks were asked and none showed a video.
    if (toastMessage) JAllCalls::ToastMessage("Rewarded video unavailable");
    return false;
}

// Checks no interval itself; Showivr does that before calling it.
void JAdController::ShowRewardedVideo() {
    AdsDataHelper* helper = AdsDataHelper::instance.get();
    if (!helper || !helper->showRewardedVideo || !JAllCalls::instance.get()) return;
    ShowRewardedVideoWithPriority(helper->adsTiming.priorityReward, true);
}

// Neither checks an interval nor renews a time stamp, so it does not delay the adverts of the
// pages.
void JAdController::ShowDirectAds() {
    if (IsAdsdisable) return;
    ShowInterstitialWithPriority(Timing().priorityInt);
}

void JAdController::ShowLoadingAds() {
    AdsDataHelper* helper = AdsDataHelper::instance.get();
    if (IsAdsdisable || !helper) return;
    // Compared in capitals, so "off" and "Off" switch the loading advert off too.
    if (Upper(helper->adsPages.loading) == "OFF") return;
    ShowInterstitialWithPriority(helper->adsTiming.priorityInt);
}

namespace {
// The one gate for creating, showing and hiding the banner: with banners off in the document or
// adverts disabled, all three do nothing. Google is the only network asked for banners.
JGoogleAds* BannerNetwork() {
    AdsDataHelper* helper = AdsDataHelper::instance.get();
    if (!helper || !helper->showBanner || JAdController::IsAdsdisable) return nullptr;
    return JGoogleAds::instance.get();
}
}  // namespace

void JAdController::CreateBanner() {
    if (JGoogleAds* g = BannerNetwork()) g->CreateBanner();
}

void JAdController::ShowBanner() {
    if (JGoogleAds* g = BannerNetwork()) g->ShowBanner();
}

void JAdController::HideBanner() {
    if (JGoogleAds* g = BannerNetwork()) g->HideBanner();
}

// Restarts the wait of the codes "f", "ui", "mv", "fr" and "ivr", which all measure from this
// stamp.
void JAdController::SetIVRTimer() {
    previousTimeRewardedOrIVR = eng::Time::Now();
}

void JAdController::ShowAdmob() {
    ShowInterstitialWithPriority("Google");
}

void JAdController::ShowAdColony() {
    ShowInterstitialWithPriority("Adcolony");
}

// Skips the interval check but restarts the wait of the "ad" and "c" codes.
void JAdController::ShowChartBoost() {
    previousTimeInterestitial = eng::Time::Now();
    ShowInterstitialWithPriority("Chartboost");
}

void JAdController::LoadChartBoost() {
    eng::Log::Info("Chart B load");
}

// Sets the flag from level 3 on; below that a stored value is left alone, not cleared.
void JAdController::AddPushWoosh() {
    if (eng::Settings::GetInt("Level", 0) > 2) eng::Settings::SetInt("OnTimeAdd", 1);
}

ENG_REGISTER_TYPE(JAdController, "JAdController");
