#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

// Short on-screen messages, one after another for two seconds each at the bottom of the screen, on
// unscaled time so that they also show over a paused game.
class ToastOverlay : public eng::Component {
public:
    static constexpr float kSeconds = 2;

    // Shows the message (making the overlay when there is none) and logs it.
    static void Show(std::string_view message);
    // Every message shown in this run, oldest first.
    static std::vector<std::string>& History();
    // The message on screen now; empty when none.
    static std::string Current();

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Next();
    static inline eng::Ref<ToastOverlay> s_Instance;
    std::deque<std::string> m_Queue;
    float m_Left = 0;
    eng::Ref<eng::GameObject> m_Plate;
    eng::Ref<eng::Text> m_Text;
};
