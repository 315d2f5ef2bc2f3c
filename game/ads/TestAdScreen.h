#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ads/AdKind.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

// A test advert on screen. Interstitial: a picture and a close button. Video: the skip button
// appears after skipDelay seconds. Rewarded: a countdown; the close button appears when it ends and
// closing then counts as watched. Runs on unscaled time, as adverts play over a paused game.
class TestAdScreen : public eng::Component {
public:
    AdKind kind = AdKind::Interstitial;
    std::string network;
    float skipDelay = 5;
    float length = 8;
    // Called once when the screen goes: watched to the end or not.
    std::function<void(AdKind, bool)> onFinished;

    void OnCreate() override;
    void OnUpdate() override;

    // What the player can do now.
    bool CanClose() const;
    // The close or skip button; does nothing while it is not shown.
    void Close();
    float Elapsed() const { return m_Elapsed; }

private:
    void Finish(bool watched);
    eng::Ref<eng::GameObject> m_CloseButton;
    eng::Ref<eng::Text> m_Countdown;
    float m_Elapsed = 0;
    bool m_Finished = false;
};
