#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Receives the event strings of the fourth network's rewarded-video plug-in and turns the approved
// ones into the reward. The plug-in itself never shows anything here.
class JRewardVideoHandler : public eng::Component {
public:
    static inline eng::Ref<JRewardVideoHandler> instance;
    bool isLoaded = false;

    bool ShowInterstitailAdAppLovin() { return false; }
    // True when the event granted the reward.
    bool OnEvent(std::string_view event);
    static bool Grants(std::string_view event);

    void OnCreate() override;
    void OnDestroy() override;
};
