#pragma once
#include <string>

#include "engine/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin::UserInterface {

// Keeps a full-screen interface layer clear of a phone's rounded corners and camera cut-out: its
// rect is inset on the left and right (landscape) by the stored safe-area setting, in interface
// units of the reference resolution.
class SafeArea : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<SafeArea>& d);

    static constexpr const char* kSettingKey = "safeAreaInset";
    static constexpr float kMaxInset = 160;

    // The stored inset, clamped to [0, kMaxInset].
    static float StoredInset();
    // Stores a new inset and applies it to every safe area of the loaded scenes.
    static void SetStoredInset(float inset);

    void Apply();

    void OnEnable() override;

    // Extra inset at the top and bottom (always applied, units as above).
    float m_Vertical = 0;
};

}  // namespace Tavrin::UserInterface
