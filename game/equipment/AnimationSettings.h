#pragma once
#include "engine/core/TypeRegistry.h"

namespace Tavrin {

// Speeds and lengths of taking an item out and putting it away.
struct AnimationSettings {
    float EquipSpeed = 1;
    float EquipTime = 0.6f;  // uses and aiming wait this long after the wield
    float UnequipSpeed = 1;
    float UnequipTime = 0.5f;  // the next item waits this long

    static void Describe(eng::TypeBuilder<AnimationSettings>& d) {
        d.Field("EquipSpeed", &AnimationSettings::EquipSpeed);
        d.Field("EquipTime", &AnimationSettings::EquipTime);
        d.Field("UnequipSpeed", &AnimationSettings::UnequipSpeed);
        d.Field("UnequipTime", &AnimationSettings::UnequipTime);
    }
};

}  // namespace Tavrin
