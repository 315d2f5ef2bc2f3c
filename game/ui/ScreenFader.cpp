/*
 * Moves the alpha of one image towards 1 or 0 in a routine, triggered by the player's Death and
 * Respawn. Attachment sets the image opaque and then fades it in. Both directions go through Fade,
 * which stops the running routine before starting another, so two fades don't pull at the same
 * alpha.
 */
#include "game/ui/ScreenFader.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "game/core/Player.h"

namespace Tavrin::UserInterface {

void ScreenFader::Describe(eng::TypeBuilder<ScreenFader>& d) {
    d.Inherit<UserInterfaceBehaviour>();
    d.Field("m_Image", &ScreenFader::m_Image);
    d.Field("m_FadeSpeed", &ScreenFader::m_FadeSpeed);
    d.Field("m_FadePause", &ScreenFader::m_FadePause);
    d.Field("m_CurrentFadeSpeed", &ScreenFader::m_CurrentFadeSpeed);
    d.Method("FadeOutScreen", &ScreenFader::FadeOutScreen);
    d.Method("FadeInScreen", &ScreenFader::FadeInScreen);
}

// m_Fade and m_Subscribed are left out: the running routine and the listeners belong to the
// original.
ScreenFader::ScreenFader(const ScreenFader& other)
    : UserInterfaceBehaviour(other),
      m_Image(other.m_Image),
      m_FadeSpeed(other.m_FadeSpeed),
      m_FadePause(other.m_FadePause),
      m_CurrentFadeSpeed(other.m_CurrentFadeSpeed) {}

ScreenFader::~ScreenFader() {
    Unsubscribe();
}

void ScreenFader::OnPostAttachment() {
    Unsubscribe();
    Tavrin::Player* player = Player();
    if (player) {
        player->Death.AddListener({this, &ScreenFader::FadeOutScreen});
        player->Respawn.AddListener({this, &ScreenFader::FadeInScreen});
        m_Subscribed.Reset(player);
    }
    // Done with or without a player, so the screen opens from opaque in both cases.
    if (eng::Image* image = m_Image.get()) image->color.a = 1;
    FadeInScreen();
}

void ScreenFader::OnDestroy() {
    Unsubscribe();
}

void ScreenFader::Unsubscribe() {
    if (Tavrin::Player* player = m_Subscribed.get()) {
        player->Death.RemoveListener({this, &ScreenFader::FadeOutScreen});
        player->Respawn.RemoveListener({this, &ScreenFader::FadeInScreen});
    }
    m_Subscribed.Reset();
}

void ScreenFader::FadeOutScreen() {
    // Without a pause the routine begins on the next frame, but the alpha still ramps up instead
    // of jumping.
    Fade(1, 0);
}

void ScreenFader::FadeInScreen() {
    Fade(0, m_FadePause);
}

void ScreenFader::Fade(float alpha, float pause) {
    if (!HasOwner()) return;
    StopRoutine(m_Fade);
    // A fader on an inactive object cannot run a routine; it shows the end of the fade at once.
    if (!gameObject().ActiveInHierarchy()) {
        if (eng::Image* image = m_Image.get()) image->color.a = alpha;
        return;
    }
    m_Fade = StartRoutine(FadeRoutine(alpha, pause));
}

eng::Routine ScreenFader::FadeRoutine(float alpha, float pause) {
    m_CurrentFadeSpeed = 1;
    if (pause > 0)
        co_await eng::WaitSeconds{pause};
    else
        co_await eng::NextFrame{};
    while (true) {
        eng::Image* image = m_Image.get();
        // The exact comparison relies on MoveTowards stopping on alpha and not passing it.
        if (!image || image->color.a == alpha) break;
        const float dt = eng::Time::Delta();
        image->color.a =
            eng::Mathf::MoveTowards(image->color.a, alpha, dt * m_FadeSpeed * m_CurrentFadeSpeed);
        // The rate grows with the time spent fading: at a fade speed of 0.3, a full fade takes
        // about 1.8 seconds instead of 3.3.
        m_CurrentFadeSpeed += dt;
        co_await eng::NextFrame{};
    }
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::ScreenFader, "Tavrin::UserInterface::ScreenFader");
