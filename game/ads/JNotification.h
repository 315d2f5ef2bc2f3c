#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Local notifications. The desktop has no notification centre: a scheduled notification is kept in
// the settings store and shown as a toast at the first start after its time. Nothing is scheduled
// while the ads document's notification switch is off.
class JNotification : public eng::Component {
public:
    static inline eng::Ref<JNotification> instance;
    static constexpr const char* rewardID = "game_reward";
    static constexpr const char* spinID = "game_spin";
    static constexpr const char* engageMentID = "game_engagement";
    // Where scheduled notifications wait.
    static constexpr const char* kStoreKey = "ScheduledNotifications";

    struct Channel {
        std::string id, name, description;
    };
    struct Scheduled {
        std::string title, body, channel;
        long long due = 0;  // seconds since the epoch
    };

    bool isInitialize = false;
    std::vector<Channel> channels;

    void InitializeNotification();
    void SetNotification(int hours, int minute, int seconds, const std::string& title, const std::string& msg,
                         const std::string& notificationId);
    void SetEngagementNotification();
    void SendNotification(const std::string& title, const std::string& body, long long deliveryTime,
                          int badgeNumber, bool reschedule, const std::string& channelId);
    void ToastMessage(std::string_view msg);

    // What waits in the store.
    static std::vector<Scheduled> Pending();
    // Shows (as toasts) and forgets the notifications whose time has come; returns how many.
    static int DeliverDue(long long now);
    // The wall clock the desktop form uses; tests move it.
    static inline long long (*clock)() = nullptr;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    static bool Enabled();
    static long long Now();
    static void Store(const std::vector<Scheduled>& all);
};
