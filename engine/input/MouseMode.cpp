/*
 * Combines the game's lock request with the set of open overlays into one cursor state, and calls
 * the registered applier when that state flips. Setters read CursorLocked() first, change the
 * current engine's MouseMode, then let Apply compare old and new. Without a current engine the
 * setters store nothing and the queries return false.
 */
#include "engine/input/MouseMode.h"

#include "engine/core/Engine.h"

namespace eng {
namespace {
MouseMode::Applier g_Applier = nullptr;
}  // namespace

void MouseMode::SetApplier(Applier applier) {
    g_Applier = applier;
    // Called at once, so a backend that registers late still gets the present state.
    if (g_Applier) g_Applier(CursorLocked());
}

void MouseMode::Apply(bool before) {
    const bool now = CursorLocked();
    if (now != before && g_Applier) g_Applier(now);
}

MouseMode* MouseMode::Instance() {
    Engine* e = Engine::Current();
    return e ? &e->GetSubsystem<MouseMode>() : nullptr;
}

void MouseMode::SetCursorLocked(bool locked) {
    const bool before = CursorLocked();
    if (MouseMode* m = Instance()) m->m_Locked = locked;
    Apply(before);
}

bool MouseMode::CursorLockRequested() {
    const MouseMode* m = Instance();
    return m && m->m_Locked;
}

void MouseMode::SetOverlayOpen(std::string_view overlay, bool open) {
    MouseMode* m = Instance();
    if (!m) return;
    const bool before = CursorLocked();
    // Names form a set, so opening one twice still needs only one close.
    if (open)
        m->m_Overlays.emplace(overlay);
    else if (auto it = m->m_Overlays.find(overlay); it != m->m_Overlays.end())
        m->m_Overlays.erase(it);
    Apply(before);
}

bool MouseMode::CursorLocked() {
    const MouseMode* m = Instance();
    return m && m->m_Locked && m->m_Overlays.empty();
}

void MouseMode::SetMouseIsTouch(bool mouseIsTouch) {
    if (MouseMode* m = Instance()) m->m_MouseIsTouch = mouseIsTouch;
}

bool MouseMode::MouseIsTouch() {
    const MouseMode* m = Instance();
    return m && m->m_MouseIsTouch;
}

}  // namespace eng
