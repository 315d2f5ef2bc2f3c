#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Selectable;
template <class T>
class TypeBuilder;
}  // namespace eng

// The menu's free-credit page: subscribe to the maker's channel or watch one of its videos, judged
// on return by the real time the player was away; buttons whose credit is stored are switched off.
class JFreeCredit : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<JFreeCredit>& d);
    static inline eng::Ref<JFreeCredit> instance;

    // Raised when a subscription is credited; SubscribeButton listens.
    static int AddSubscribed(std::function<void()> listener);
    static void RemoveSubscribed(int id);
    static void RaiseSubscribed();

    eng::Ref<eng::Selectable> subscribeYT, signInG, signInF, watchBtn;
    std::vector<std::string> youTubeVideoUrl;
    std::string freeCreditType;
    double nativeOutTime = 0;
    int subscriptionCount = 0;

    void CheckCreditStuff();
    void OnYoutubeSubscribeBy();
    void WatchYouTubeVideo();
    void SubscribeSuccessfully();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnFocusChanged(bool focused) override;

private:
    static inline std::vector<std::pair<int, std::function<void()>>> s_Subscribed;
    static inline int s_NextId = 1;
};
