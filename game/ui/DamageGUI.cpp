/*
 * Turns the player's health losses into two fading images, a blood screen and a direction
 * indicator. OnTakeDamage receives the health change and starts an ImageFader cycle for each image
 * that applies, storing the hit point for the indicator. The cycles run as routines on this
 * component, while OnUpdate turns and places the indicator for as long as its fader reports
 * Fading. A new hit restarts a cycle from the image's present alpha, so hits in quick succession
 * do not flicker.
 */
#include "game/ui/DamageGUI.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/core/Player.h"
#include "game/player/FirstPersonCamera.h"
#include "game/player/HealthEventData.h"

namespace Tavrin::UserInterface {

namespace {
// Each lerp step covers only part of the remaining gap, so the loops need a cutoff; the exact
// value is written once they end.
constexpr float kAlphaTolerance = 0.01f;
constexpr float kFullDamage = 100;

// A lerp step that never passes its target, however long the frame.
eng::Color LerpColor(eng::Color a, eng::Color b, float t) {
    t = eng::Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Drops the height and normalises the rest. A purely vertical or zero vector gives zero instead of
// a division by zero, and OnUpdate tests for that result.
eng::Vector3 Flat(eng::Vector3 v) {
    v.y = 0;
    const float length = glm::length(v);
    return length > 0 ? v / length : eng::Vector3(0);
}
}  // namespace

void DamageGUI::ImageFader::Describe(eng::TypeBuilder<ImageFader>& d) {
    d.Field("m_Image", &ImageFader::m_Image);
    d.Field("m_MinAlpha", &ImageFader::m_MinAlpha);
    d.Field("m_FadeInSpeed", &ImageFader::m_FadeInSpeed);
    d.Field("m_FadeOutSpeed", &ImageFader::m_FadeOutSpeed);
    d.Field("m_FadeOutPause", &ImageFader::m_FadeOutPause);
}

void DamageGUI::ImageFader::DoFadeCycle(eng::Component& parent, float targetAlpha) {
    if (!m_Image) {
        eng::Log::Warning("[ImageFader] - The image to fade is not assigned!");
        return;
    }
    // The minimum applies to light hits: with the default 0.4, a loss of 30 asks for 0.3 and gets
    // 0.4, while a loss of 70 gets 0.7. Anything above 1 is capped.
    const float target = eng::Mathf::Clamp01(std::max(std::fabs(targetAlpha), m_MinAlpha));
    parent.StopRoutine(m_FadeHandler);
    // A stopped routine does not reach its last line, so the flag has to be cleared here or Fading
    // could stay true with no fade running.
    m_Fading = false;
    if (!parent.HasOwner() || !parent.gameObject().ActiveInHierarchy()) return;
    m_FadeHandler = parent.StartRoutine(Cycle(target));
}

// Fades in, holds, then fades out. The image is looked up again after each wait because it may be
// gone by then; in that case the loops end and the flag is still cleared.
eng::Routine DamageGUI::ImageFader::Cycle(float target) {
    m_Fading = true;
    while (eng::Image* image = m_Image.get()) {
        if (std::fabs(image->color.a - target) <= kAlphaTolerance) break;
        eng::Color to = image->color;
        to.a = target;
        // At the default speed of 25, a frame of 0.02 seconds closes half of the remaining gap.
        image->color = LerpColor(image->color, to, m_FadeInSpeed * eng::Time::Delta());
        co_await eng::NextFrame{};
    }
    if (eng::Image* image = m_Image.get()) image->color.a = target;
    if (m_FadeOutPause > 0) co_await eng::WaitSeconds{m_FadeOutPause};
    while (eng::Image* image = m_Image.get()) {
        if (image->color.a <= kAlphaTolerance) break;
        eng::Color to = image->color;
        to.a = 0;
        // The fade slows as it nears zero: from 0.4 at the default speed of 0.3 it takes about 12
        // seconds to reach the cutoff.
        image->color = LerpColor(image->color, to, m_FadeOutSpeed * eng::Time::Delta());
        co_await eng::NextFrame{};
    }
    if (eng::Image* image = m_Image.get()) image->color.a = 0;
    m_Fading = false;
}

void DamageGUI::Describe(eng::TypeBuilder<DamageGUI>& d) {
    d.Inherit<UserInterfaceBehaviour>();
    d.Field("m_BloodScreenFader", &DamageGUI::m_BloodScreenFader);
    d.Field("m_DamageIndicatorFader", &DamageGUI::m_DamageIndicatorFader);
    d.Field("m_DamageIndicatorRT", &DamageGUI::m_DamageIndicatorRT);
    d.Field("m_DamageIndicatorDistance", &DamageGUI::m_DamageIndicatorDistance);
}

// The faders are copied field by field, so a setting added to ImageFader must be added here too or
// copies will keep its default.
DamageGUI::DamageGUI(const DamageGUI& other)
    : UserInterfaceBehaviour(other),
      m_DamageIndicatorRT(other.m_DamageIndicatorRT),
      m_DamageIndicatorDistance(other.m_DamageIndicatorDistance) {
    // Faders copy their settings, not a running fade.
    m_BloodScreenFader.m_Image = other.m_BloodScreenFader.m_Image;
    m_BloodScreenFader.m_MinAlpha = other.m_BloodScreenFader.m_MinAlpha;
    m_BloodScreenFader.m_FadeInSpeed = other.m_BloodScreenFader.m_FadeInSpeed;
    m_BloodScreenFader.m_FadeOutSpeed = other.m_BloodScreenFader.m_FadeOutSpeed;
    m_BloodScreenFader.m_FadeOutPause = other.m_BloodScreenFader.m_FadeOutPause;
    m_DamageIndicatorFader.m_Image = other.m_DamageIndicatorFader.m_Image;
    m_DamageIndicatorFader.m_MinAlpha = other.m_DamageIndicatorFader.m_MinAlpha;
    m_DamageIndicatorFader.m_FadeInSpeed = other.m_DamageIndicatorFader.m_FadeInSpeed;
    m_DamageIndicatorFader.m_FadeOutSpeed = other.m_DamageIndicatorFader.m_FadeOutSpeed;
    m_DamageIndicatorFader.m_FadeOutPause = other.m_DamageIndicatorFader.m_FadeOutPause;
}

DamageGUI::~DamageGUI() {
    Unsubscribe();
}

void DamageGUI::OnDestroy() {
    Unsubscribe();
}

void DamageGUI::Unsubscribe() {
    if (Tavrin::Player* player = m_Subscribed.get())
        player->ChangeHealth.RemoveListener({this, &DamageGUI::OnTakeDamage});
    m_Subscribed.Reset();
}

void DamageGUI::OnPostAttachment() {
    // Prevents a second listener on the same player when attached again.
    Unsubscribe();
    Tavrin::Player* player = Player();
    if (!player) return;
    player->ChangeHealth.AddListener({this, &DamageGUI::OnTakeDamage});
    m_Subscribed.Reset(player);
}

void DamageGUI::OnTakeDamage(const HealthEventData& data) {
    // Healing and zero changes show nothing.
    if (data.Delta >= 0) return;
    Tavrin::Player* player = Player();
    // The blood needs a player with health above zero; the indicator below does not check this.
    if (player && player->Health.Get() > 0)
        m_BloodScreenFader.DoFadeCycle(*this, std::fabs(data.Delta) / kFullDamage);
    // A hit point of exactly zero means that no position was given, so the indicator is left
    // alone.
    if (data.HitPoint != eng::Vector3(0)) {
        m_LastHitPoint = data.HitPoint;
        m_DamageIndicatorFader.DoFadeCycle(*this, 1);
    }
}

void DamageGUI::OnUpdate() {
    if (!m_DamageIndicatorFader.Fading()) return;
    Tavrin::Player* player = Player();
    eng::UiRect* indicator = m_DamageIndicatorRT.get();
    if (!player || !indicator) return;
    // Nothing writes the hub's look direction yet; the view's own facing stands in for it.
    eng::Vector3 look = Flat(player->LookDirection.Get());
    if (look == eng::Vector3(0)) {
        const auto* camera = player->Camera();
        look = Flat(camera ? camera->transform().Forward() : player->transform().Forward());
    }
    const eng::Vector3 toHit = Flat(m_LastHitPoint - player->transform().Position());
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN.
    const float cosine = eng::Mathf::Clamp(glm::dot(look, toHit), -1.0f, 1.0f);
    const float angle = std::acos(cosine) * eng::Mathf::Rad2Deg;
    // The angle from acos has no sign, so the side supplies it. Looking along (0, 0, 1) with the
    // hit toward (1, 0, 0), the cross product is (-1, 0, 0), side is -1 and degrees becomes -90.
    const float side = glm::dot(glm::cross(look, eng::Vector3(0, 1, 0)), toHit);
    const float degrees = angle * (side < 0 ? -1.0f : 1.0f);
    indicator->transform().SetLocalEulerAngles({0, 0, degrees});
    const float radians = degrees * eng::Mathf::Deg2Rad;
    // Places the indicator on a circle around its anchor: 0 degrees gives (0, 128) at the default
    // distance, and -90 gives (128, 0).
    indicator->anchoredPosition =
        eng::Vector2(-std::sin(radians), std::cos(radians)) * m_DamageIndicatorDistance;
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::DamageGUI, "Tavrin::UserInterface::DamageGUI");
