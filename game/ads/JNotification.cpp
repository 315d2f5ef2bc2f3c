/*
 * Keeps scheduled notifications as a JSON array in the settings store and shows the ones that have
 * come due as toasts when the component starts. A delay becomes an absolute time in seconds, and
 * the entry is appended by reading the whole array and writing it back. The ads data's switch
 * gates setup and scheduling but not delivery, so entries stored earlier still appear after it is
 * turned off.
 */
#include "game/ads/JNotification.h"

#include <chrono>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Settings.h"
#include "game/ads/AdsDataHelper.h"
#include "game/ads/ToastOverlay.h"

// Without an ads data helper the switch counts as off, so nothing can be scheduled before that
// component exists.
bool JNotification::Enabled() {
    const AdsDataHelper* h = AdsDataHelper::instance.get();
    return h && h->showNotification;
}

long long JNotification::Now() {
    if (clock) return clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void JNotification::OnCreate() {
    instance = eng::Ref<JNotification>(this);
}

void JNotification::OnDestroy() {
    // Cleared only by the registered component, so destroying an older one does not drop its
    // successor.
    if (instance.get() == this) instance = {};
}

// What the phone would have shown while the game was closed.
void JNotification::OnStart() {
    DeliverDue(Now());
}

void JNotification::InitializeNotification() {
    if (!Enabled() || isInitialize) return;
    isInitialize = true;
    channels = {{rewardID, "Rewards", "Reward Notification"},
                {engageMentID, "Default", "Default Notification"},
                {spinID, "Spin", "Spin Notification"}};
}

void JNotification::SetNotification(int hours, int minute, int seconds, const std::string& title,
                                    const std::string& msg, const std::string& notificationId) {
    if (!Enabled()) return;
    InitializeNotification();
    // The LL factors carry the sum in 64 bits. A delay of 1 h, 30 min and 5 s gives Now() + 3600 +
    // 1800 + 5, that is 5405 seconds from now.
    const long long due = Now() + hours * 3600LL + minute * 60LL + seconds;
    SendNotification(title, msg, due, -1, false, notificationId.empty() ? rewardID : notificationId);
}

void JNotification::SetEngagementNotification() {
    if (!Enabled()) return;
    InitializeNotification();
    // The flag sits in the settings store beside the entries, so the two reminders are queued once
    // and not again at each start.
    if (eng::Settings::GetInt("IsNotificationSet", 0) != 0) return;
    eng::Settings::SetInt("IsNotificationSet", 1);
    SetNotification(1, 0, 0, "More Levels!", "More Levels to Finish", engageMentID);
    SetNotification(3, 0, 0, "Duskward Hollow is waiting", "Play now to get more rewards", engageMentID);
}

void JNotification::SendNotification(const std::string& title, const std::string& body,
                                     long long deliveryTime, int, bool, const std::string& channelId) {
    if (!Enabled()) return;
    auto all = Pending();
    all.push_back({title, body, channelId.empty() ? rewardID : channelId, deliveryTime});
    Store(all);
    eng::Log::Info("[desktop] notification \"{}\" kept for {} (shown at the next start after it)", title,
                   deliveryTime);
}

void JNotification::ToastMessage(std::string_view msg) {
    ToastOverlay::Show(msg);
}

std::vector<JNotification::Scheduled> JNotification::Pending() {
    std::vector<Scheduled> out;
    const std::string text = eng::Settings::GetString(kStoreKey, "");
    if (text.empty()) return out;
    std::string error;
    const auto doc = eng::JsonFile::Parse(text, &error);
    // Text that is not a JSON array counts as an empty list, and the next Store overwrites it.
    if (!doc || !doc->is_array()) {
        eng::Log::Error("Stored notifications are unreadable ({}); dropped", error);
        return out;
    }
    for (const auto& n : *doc) {
        if (!n.is_object()) continue;
        Scheduled s;
        s.title = n.value("title", "");
        s.body = n.value("body", "");
        s.channel = n.value("channel", "");
        // An entry without a time gets 0, which is long past, so the next delivery shows it.
        s.due = n.value("due", 0LL);
        out.push_back(std::move(s));
    }
    return out;
}

void JNotification::Store(const std::vector<Scheduled>& all) {
    nlohmann::json doc = nlohmann::json::array();
    for (const auto& s : all)
        doc.push_back({{"title", s.title}, {"body", s.body}, {"channel", s.channel}, {"due", s.due}});
    eng::Settings::SetString(kStoreKey, doc.dump());
}

int JNotification::DeliverDue(long long now) {
    auto all = Pending();
    std::vector<Scheduled> later;
    int shown = 0;
    for (auto& s : all) {
        // A time equal to now is due: with now at 1000, entries for 900 and 1000 are shown and one
        // for 1001 is kept.
        if (s.due <= now) {
            ToastOverlay::Show(s.title + ": " + s.body);
            ++shown;
        } else {
            later.push_back(std::move(s));
        }
    }
    // With nothing shown the list is unchanged, so the write is skipped.
    if (shown) Store(later);
    return shown;
}

ENG_REGISTER_TYPE(JNotification, "JNotification");
