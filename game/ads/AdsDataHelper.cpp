/*
 * Turns one ads document, a single text of '#'-separated sections, into the fields the ad code
 * reads. Initialize first cuts the text into numbered sections, then hands each to a small parser:
 * games, switches, page codes, intervals, visitor, versions and priorities. A section that is
 * absent leaves its fields as they were, so a second document updates the first. The version check
 * comes after the games and switches because it overrides what they set.
 */
#include "game/ads/AdsDataHelper.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/ads/JAdController.h"
#include "game/ads/JAds.h"

namespace {

// Calls fn(index, piece) for every piece of `text` split at `sep`, empty pieces kept, until fn
// returns false.
template <class F>
void Split(std::string_view text, char sep, F&& fn) {
    // "a||b" gives (0, "a"), (1, ""), (2, "b"), and an empty text still gives one empty piece. The
    // pieces are views into `text` and live no longer than it does.
    size_t index = 0, start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        const std::string_view piece =
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (!fn(index++, piece)) return;
        if (at == std::string_view::npos) return;
        start = at + 1;
    }
}

std::string_view AfterColon(std::string_view s) {
    const size_t c = s.find(':');
    return c == std::string_view::npos ? s : s.substr(c + 1);
}

// Only these two spellings count; "YES" or " Yes" reads as no.
bool IsYes(std::string_view s) {
    return s == "Yes" || s == "yes";
}

constexpr size_t kSections = 20;

}  // namespace

void AdsDataHelper::Describe(eng::TypeBuilder<AdsDataHelper>& d) {
    d.Field("showRate", &AdsDataHelper::showRate);
}

void AdsDataHelper::OnCreate() {
    // The helper created last becomes the shared instance.
    instance = eng::Ref<AdsDataHelper>(this);
}

void AdsDataHelper::OnDestroy() {
    // Cleared only if it still points here, so destroying an older helper does not drop a newer
    // one.
    if (instance.get() == this) instance = {};
}

// Accepts a whole decimal number with spaces around it: " +45 " gives 45. On failure `out` is left
// untouched, so callers keep their default.
bool AdsDataHelper::ParseInt(std::string_view text, int& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars does not accept a leading plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Rejects overflow through the error code and trailing characters, as in "12a", through the
    // end pointer.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

// Fields are known by position, not by label. Missing ones keep the defaults of MoreGameDetail,
// and a sixth entry ends the split.
MoreGameDetail AdsDataHelper::ParseGame(std::string_view value) {
    MoreGameDetail g;
    Split(value, '|', [&](size_t i, std::string_view entry) {
        const std::string_view v = AfterColon(entry);
        switch (i) {
            case 0:
                g.comId = v;
                break;
            case 1:
                g.appId = v;
                break;
            case 2:
                g.url = v;
                break;
            case 3:
                g.extraImageName = v;
                break;
            case 4:
                g.showAds = IsYes(v);
                break;
            default:
                return false;
        }
        return true;
    });
    return g;
}

void AdsDataHelper::Initialize(std::string_view full) {
    Initialize(full, JAds::appVersion);
}

void AdsDataHelper::Initialize(std::string_view full, std::string_view appVersion) {
    strFull = full;
    // Header and raw sections; sections past the twentieth are never looked at.
    std::string_view values[kSections];
    // Tells an absent section from an empty one: an empty section overwrites its field, an absent
    // one does not.
    bool present[kSections] = {};
    Split(full, '#', [&](size_t i, std::string_view section) {
        if (i >= kSections) return false;
        values[i] = AfterColon(section);
        present[i] = true;
        return true;
    });
    // Indexed by section number, so the order here is the document's format. Sections 0 to 3 go
    // straight to their own fields below.
    std::string* raw[kSections] = {nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   &strAdspages,
                                   &strAdstiming,
                                   &strExitgame,
                                   &strFeaturegame,
                                   &strBigAdGame,
                                   &strMoreGames,
                                   &strRateGame,
                                   &strBanner,
                                   &strCBanner,
                                   &strRewardedVideo,
                                   &strNotification,
                                   &strShare,
                                   &strVisitordetail,
                                   nullptr,
                                   &strVersionBaseDisable,
                                   &strPriorityBaseDisable};
    for (size_t i = 0; i < kSections; ++i)
        if (present[i] && raw[i]) *raw[i] = values[i];
    if (present[0]) ParseInt(values[0], sno);
    if (present[1]) comId = values[1];
    if (present[2]) appId = values[2];
    if (present[3]) url = values[3];

    // Games, then the list.
    if (present[6]) exitGame = ParseGame(values[6]);
    if (present[7]) featureGame = ParseGame(values[7]);
    if (present[8]) bigAdGame = ParseGame(values[8]);
    if (present[9]) {
        // A present section replaces the whole list. If it is empty, the list still gets one
        // entry, because Split delivers one empty piece.
        moreGameList.clear();
        Split(values[9], '!', [&](size_t, std::string_view piece) {
            moreGameList.push_back(ParseGame(piece));
            return true;
        });
    }

    // Switches.
    bool* switches[] = {&showRate,          &showBanner,       &showCBanner,
                        &showRewardedVideo, &showNotification, &showShare};
    // The array follows sections 10 to 15 in order; moving an entry would tie a switch to another
    // section.
    for (size_t i = 0; i < std::size(switches); ++i)
        if (present[10 + i]) *switches[i] = IsYes(values[10 + i]);

    // Pages, intervals.
    if (present[4])
        Split(values[4], '|', [&](size_t i, std::string_view entry) {
            // A null slot means the index is past the known pages, which ends the split.
            std::string* code = adsPages.At(i);
            if (!code) return false;
            *code = AfterColon(entry);
            return true;
        });
    if (present[5])
        Split(values[5], '|', [&](size_t i, std::string_view entry) {
            if (i > 1) return false;
            int v = 30;
            // An unreadable interval becomes 30, while an entry that is not there keeps its
            // earlier value. "a:45|b:x" gives 45 and 30.
            if (!ParseInt(AfterColon(entry), v)) v = 30;
            (i == 0 ? adsTiming.interstitial : adsTiming.video) = v;
            return true;
        });

    // Visitor: its four fields come from the whole document split at ";".
    if (present[16]) {
        visitorDetail.whole = values[16];
        std::string* fields[] = {&visitorDetail.ipAddress, &visitorDetail.countryCode, &visitorDetail.country,
                                 &visitorDetail.city};
        // Pieces 2 to 5 are used, counted from the start of the document, so a ';' in any earlier
        // section shifts them. Labels are not stripped here.
        Split(full, ';', [&](size_t i, std::string_view piece) {
            if (i >= 2 && i <= 5) *fields[i - 2] = piece;
            return i < 5;
        });
    }

    // Versions without adverts: appended, and the running one switches everything off.
    if (present[18]) {
        bool same = false;
        Split(values[18], ';', [&](size_t, std::string_view piece) {
            versionToDisable.ver.emplace_back(piece);
            // Compares the whole piece: "1.0" does not match "1.0.1" or " 1.0". An empty running
            // version matches nothing.
            if (!appVersion.empty() && piece == appVersion) same = true;
            return true;
        });
        // Has to stay below the game and switch parsing, which would turn these flags on again.
        // IsAdsdisable is static and outlives this helper; nothing in this method resets it.
        if (same) {
            eng::Log::Info("Has Same Version");
            exitGame.showAds = featureGame.showAds = bigAdGame.showAds = false;
            if (!moreGameList.empty()) moreGameList.front().showAds = false;
            showRewardedVideo = false;
            versionDisabled = true;
            JAdController::IsAdsdisable = true;
        }
    }

    // Priorities, each piece whole.
    if (present[19]) {
        std::string* prio[] = {&adsTiming.priorityInt, &adsTiming.priorityVideo, &adsTiming.priorityReward};
        // Interstitial, video, reward, in that order; further pieces are ignored.
        Split(values[19], ';', [&](size_t i, std::string_view piece) {
            if (i > 2) return false;
            *prio[i] = piece;
            return true;
        });
    }
}

ENG_REGISTER_TYPE(AdsDataHelper, "AdsDataHelper");
