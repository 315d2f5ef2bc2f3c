/*
 * Shows or hides a canvas group according to the touch setting and the number of gamepads. The
 * answer is checked on every update, but the group is written only when it differs from the one
 * kept in m_Shown.
 */
#include "game/ui/TouchControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasGroup.h"

namespace Tavrin::UserInterface {

void TouchControls::Describe(eng::TypeBuilder<TouchControls>& d) {
    d.Field("m_CanvasGroup", &TouchControls::m_CanvasGroup);
}

void TouchControls::OnEnable() {
    // -1 matches neither 0 nor 1, so the next Apply writes the group whatever the answer.
    m_Shown = -1;
    Apply();
}

void TouchControls::OnUpdate() {
    Apply();
}

void TouchControls::Apply() {
    if (!m_CanvasGroup) m_CanvasGroup.Reset(gameObject().GetComponent<eng::CanvasGroup>());
    eng::CanvasGroup* group = m_CanvasGroup.get();
    if (!group) return;
    // A gamepad in hand plays without them.
    const bool show = eng::Screen::TouchControls() && eng::Screen::GamepadCount() == 0;
    if (m_Shown == static_cast<int>(show)) return;
    m_Shown = show;
    // The object itself stays active, so its updates go on and can bring the controls back.
    group->alpha = show ? 1.0f : 0.0f;
    group->interactable = show;
    group->blocksRaycasts = show;
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::TouchControls, "Tavrin::UserInterface::TouchControls");
