#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Analytics. The desktop has no analytics platform: the dependency check answers on the next frame
// with the status set here, and the event entry points send nothing, as on the phone.
class JFirebaseManager : public eng::Component {
public:
    static inline eng::Ref<JFirebaseManager> instance;
    // What the dependency check reports; anything but "Available" is logged.
    std::string dependencyStatus = "Available";
    bool hasDefaultApp = false;

    void AnalyticEvent1(const std::string&) {}
    void AnalyticEventScore(int) {}
    void AnalyticEventProgress(const std::string&) {}
    void AnalyticEventError(const std::string&) {}
    void AnalyticEventLevelUp(int) {}
    void AnalyticEventClaimReward(const std::string&) {}

    void OnStart() override;
    void OnDestroy() override;
};
