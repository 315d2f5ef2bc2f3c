/*
 * Draws a test advert and decides when it may be closed. OnCreate lays out the frame, and OnUpdate
 * adds up unscaled time and refreshes the button and countdown from CanClose. Close goes through
 * Finish, which destroys the object and reports once to onFinished. The owner must set the kind,
 * network, times and callback before the object is activated, because OnCreate reads them.
 */
#include "game/ads/TestAdScreen.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/ads/AdCanvasBuilder.h"

namespace {
const char* Title(AdKind k) {
    switch (k) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Video:
            return "video advert";
        case AdKind::Rewarded:
            return "rewarded video";
    }
    return "";
}
}  // namespace

void TestAdScreen::OnCreate() {
    eng::GameObject& o = gameObject();
    AdCanvasBuilder::Fill(o, "Backdrop", eng::Color(0.04f, 0.035f, 0.05f, 0.96f));
    auto& frame = AdCanvasBuilder::Rect(o, "Frame", {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 520}, {0, 10});
    frame.gameObject().AddComponent<eng::Image>().sprite = eng::Sprite::LoadAsset("images/ui/panel.png");
    frame.gameObject().GetComponent<eng::Image>()->type = eng::ImageType::Sliced;
    AdCanvasBuilder::Label(frame.gameObject(), "Title", {0, 0.82f}, {1, 0.97f},
                           "Test " + std::string(Title(kind)) + " - " + network, 34);
    AdCanvasBuilder::Picture(frame.gameObject(), "Picture", {0.3f, 0.3f}, {0.7f, 0.8f},
                             eng::Sprite::LoadAsset("images/splash/logo.png"));
    AdCanvasBuilder::Label(frame.gameObject(), "Notice", {0, 0.18f}, {1, 0.3f},
                           "A stand-in from the desktop test network. No real advert is shown.", 20);
    auto& countdown = AdCanvasBuilder::Label(frame.gameObject(), "Countdown", {0, 0.04f}, {1, 0.16f}, "", 24);
    countdown.color = eng::Color(0.85f, 0.7f, 0.4f, 1);
    m_Countdown = eng::Ref<eng::Text>(&countdown);
    const char* closeText = kind == AdKind::Video ? "Skip" : "Close";
    auto& button = AdCanvasBuilder::ButtonAt(o, "Close", {1, 1}, {160, 64}, closeText, [this] { Close(); });
    button.gameObject().GetComponent<eng::UiRect>()->anchoredPosition = {-110, -60};
    m_CloseButton = eng::Ref<eng::GameObject>(&button.gameObject());
    button.gameObject().SetActive(CanClose());
    // Fills in the countdown at once, so that it is not blank until the next update.
    OnUpdate();
}

// The one rule for both the button's visibility and Close. With a length of 8, a rewarded video
// stays shut at 7.9 seconds and opens at 8.
bool TestAdScreen::CanClose() const {
    switch (kind) {
        case AdKind::Interstitial:
            return true;
        case AdKind::Video:
            return m_Elapsed >= skipDelay;
        case AdKind::Rewarded:
            return m_Elapsed >= length;
    }
    return true;
}

void TestAdScreen::OnUpdate() {
    if (m_Finished) return;
    m_Elapsed += eng::Time::UnscaledDelta();
    const bool can = CanClose();
    if (eng::GameObject* b = m_CloseButton.get(); b && b->ActiveSelf() != can) b->SetActive(can);
    if (eng::Text* t = m_Countdown.get()) {
        std::string text;
        if (kind == AdKind::Video && !can)
            text = "Skip in " + std::to_string(static_cast<int>(std::ceil(skipDelay - m_Elapsed))) + " s";
        else if (kind == AdKind::Rewarded)
            text =
                can ? "Reward earned"
                    : "Reward in " + std::to_string(static_cast<int>(std::ceil(length - m_Elapsed))) + " s";
        if (t->text != text) t->text = text;
    }
}

void TestAdScreen::Close() {
    if (!CanClose()) return;
    // A rewarded video gets here only after its full length. The other kinds report true even when
    // skipped, which earns nothing because the network rewards only the rewarded kind.
    Finish(kind != AdKind::Rewarded || m_Elapsed >= length);
}

void TestAdScreen::Finish(bool watched) {
    if (m_Finished) return;
    // Set first, so a second Close, from the callback or before the object is gone, reports
    // nothing.
    m_Finished = true;
    eng::Destroy(&gameObject());
    // The callback is copied to a local, so the call does not depend on the member staying intact
    // while it runs.
    if (auto cb = onFinished) cb(kind, watched);
}
