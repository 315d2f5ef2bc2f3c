/*
 * Switches a whole screen between shown and hidden, through an animator if there is one and
 * otherwise through a canvas group's alpha. OnCreate sets the animator speeds and picks the
 * starting state; later changes go through TryShow, which updates input handling, the visible
 * flag, listeners and sound in that order.
 */
#include "game/ui/Panel.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/AudioUtils.h"

namespace Tavrin::UserInterface {

void Panel::Describe(eng::TypeBuilder<Panel>& d) {
    d.Field("m_ShowOnAwake", &Panel::m_ShowOnAwake);
    d.Field("m_RequiresManualOpening", &Panel::m_RequiresManualOpening);
    d.Field("m_CanvasGroup", &Panel::m_CanvasGroup);
    d.Field("m_Animator", &Panel::m_Animator);
    d.Field("m_DefaultSpeed", &Panel::m_DefaultSpeed);
    d.Field("m_ShowSpeed", &Panel::m_ShowSpeed);
    d.Field("m_HideSpeed", &Panel::m_HideSpeed);
    d.Field("m_RefreshSpeed", &Panel::m_RefreshSpeed);
    d.Field("m_ShowSound", &Panel::m_ShowSound);
    d.Field("m_ShowSoundVolume", &Panel::m_ShowSoundVolume);
}

// The visible and interactable flags are not copied. A copy of a shown panel starts as hidden, so
// TryShow(true) in its OnCreate is not refused as a repeat.
Panel::Panel(const Panel& other)
    : eng::Component(other),
      VisibilityChanged(other.VisibilityChanged),
      m_ShowOnAwake(other.m_ShowOnAwake),
      m_RequiresManualOpening(other.m_RequiresManualOpening),
      m_CanvasGroup(other.m_CanvasGroup),
      m_Animator(other.m_Animator),
      m_DefaultSpeed(other.m_DefaultSpeed),
      m_ShowSpeed(other.m_ShowSpeed),
      m_HideSpeed(other.m_HideSpeed),
      m_RefreshSpeed(other.m_RefreshSpeed),
      m_ShowSound(other.m_ShowSound),
      m_ShowSoundVolume(other.m_ShowSoundVolume) {}

void Panel::OnCreate() {
    if (eng::Animator* animator = m_Animator.get()) {
        animator->SetFloat("Default Speed", m_DefaultSpeed);
        animator->SetFloat("Show Speed", m_ShowSpeed);
        animator->SetFloat("Hide Speed", m_HideSpeed);
        animator->SetFloat("Refresh Speed", m_RefreshSpeed);
    }
    // The hidden start cannot use TryShow(false): the flag is already false, so that call would
    // return without touching the animator or the group.
    if (m_ShowOnAwake)
        TryShow(true);
    else
        TryEnableDefaultMode();
}

// Returns false when the panel is already in the requested state, so repeated calls neither
// restart the animation nor notify listeners again.
bool Panel::TryShow(bool show) {
    if (m_IsVisible == show) return false;
    if (eng::Animator* animator = m_Animator.get())
        animator->SetTrigger(show ? "Show" : "Hide");
    else if (eng::CanvasGroup* group = m_CanvasGroup.get())
        group->alpha = show ? 1.0f : 0.0f;
    SetIsInteractable(show);
    // Set before the message goes out, so a listener that asks IsVisible gets the new state.
    m_IsVisible = show;
    VisibilityChanged.Send(show);
    if (show && m_ShowSound)
        if (AudioUtils* audio = AudioUtils::Instance()) audio->Play2D(m_ShowSound, m_ShowSoundVolume);
    return true;
}

bool Panel::TryRefresh() {
    eng::Animator* animator = m_Animator.get();
    if (!animator) return false;
    animator->SetTrigger("Refresh");
    return true;
}

// Forces the hidden state whatever the flag says, and unlike TryShow(false) sends no
// VisibilityChanged.
bool Panel::TryEnableDefaultMode() {
    if (eng::Animator* animator = m_Animator.get())
        animator->Play("Hide", 0, 1);
    else if (eng::CanvasGroup* group = m_CanvasGroup.get())
        group->alpha = 0;
    SetIsInteractable(false);
    m_IsVisible = false;
    return true;
}

// Applies to the canvas group even when an animator drives the look, so a hidden panel does not
// take clicks or block those meant for things behind it.
void Panel::SetIsInteractable(bool isInteractable) {
    m_IsInteractable = isInteractable;
    if (eng::CanvasGroup* group = m_CanvasGroup.get()) {
        group->interactable = isInteractable;
        group->blocksRaycasts = isInteractable;
    }
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::Panel, "Tavrin::UserInterface::Panel");
