/*
 * Groups the sounds of taking out and putting away an item: a list of individually delayed sounds,
 * and one player that picks a clip.
 */
#pragma once
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/core/DelayedSound.h"
#include "game/core/SoundPlayer.h"

namespace Tavrin {

struct AudioSettings {
    std::vector<DelayedSound> EquipSounds;
    SoundPlayer UnequipSounds;

    static void Describe(eng::TypeBuilder<AudioSettings>& d) {
        d.Field("EquipSounds", &AudioSettings::EquipSounds);
        d.Field("UnequipSounds", &AudioSettings::UnequipSounds);
    }
};

}  // namespace Tavrin
