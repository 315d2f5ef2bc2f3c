#pragma once
#include "engine/core/Component.h"

// The free-credit page's subscribe button: off once the subscription has been credited.
class SubscribeButton : public eng::Component {
public:
    void SubscribeNow();

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_Listener = 0;
};
