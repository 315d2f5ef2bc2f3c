#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Sharing the game. The desktop has no share sheet: the text goes to the clipboard and a toast says
// so. There is no social login.
class JFacebook : public eng::Component {
public:
    static inline eng::Ref<JFacebook> instance;
    std::string title = "Hello", message = "Play with me", status = "Ready";
    std::string subject;
    // What the last share put on the clipboard.
    std::string lastShared;

    void Share();
    void OnAndroidTextSharingClick() { Share(); }

    void OnCreate() override;
    void OnDestroy() override;
};
