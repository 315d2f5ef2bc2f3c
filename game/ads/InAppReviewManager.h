#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The store's review prompt. The desktop has no store: the flow runs as on a phone (request the
// review information, then launch) and the launch is a toast saying so; an outcome other than
// success can be set to exercise the error path.
class InAppReviewManager : public eng::Component {
public:
    static inline eng::Ref<InAppReviewManager> instance;
    // Empty: the request succeeds; otherwise the error name it fails with.
    std::string requestError;
    int launches = 0;

    void Rate() { LaunchIt(); }
    void LaunchIt();

    void OnCreate() override;
    void OnDestroy() override;
};
