/*
 * Insets a stretched rect by a stored horizontal margin and a vertical one of its own. The
 * horizontal value is read from the settings on each Apply and limited both when read and when
 * written. Storing a new value re-applies it to the areas found, and enabling an area applies it
 * too.
 */
#include "game/ui/SafeArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/UiRect.h"

namespace Tavrin::UserInterface {

void SafeArea::Describe(eng::TypeBuilder<SafeArea>& d) {
    d.Field("m_Vertical", &SafeArea::m_Vertical);
    d.Method("Apply", &SafeArea::Apply);
}

float SafeArea::StoredInset() {
    const float inset = eng::Settings::GetFloat(kSettingKey, 0);
    if (!std::isfinite(inset) || inset < 0 || inset > kMaxInset) {
        eng::Log::Warning("Settings: {} = {} is outside 0..{}; using the nearest allowed value", kSettingKey,
                          inset, kMaxInset);
        // A stored 200 becomes 160 and -5 becomes 0; NaN and both infinities become 0.
        return std::isfinite(inset) ? std::clamp(inset, 0.0f, kMaxInset) : 0.0f;
    }
    return inset;
}

void SafeArea::SetStoredInset(float inset) {
    eng::Settings::SetFloat(kSettingKey, std::isfinite(inset) ? std::clamp(inset, 0.0f, kMaxInset) : 0.0f);
    for (SafeArea* area : eng::FindAll<SafeArea>(true)) area->Apply();
}

void SafeArea::OnEnable() {
    Apply();
}

void SafeArea::Apply() {
    eng::UiRect* rect = gameObject().GetComponent<eng::UiRect>();
    if (!rect) return;
    const float inset = StoredInset();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    // Both sides lose the inset, hence the doubling: 40 makes the rect 80 narrower than its
    // anchors.
    rect->sizeDelta = {-2 * inset, -2 * m_Vertical};
    rect->anchoredPosition = {0, 0};
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::SafeArea, "Tavrin::UserInterface::SafeArea");
