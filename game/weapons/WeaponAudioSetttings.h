/*
 * Groups the authored sounds of a projectile weapon as plain data, with no playback logic. A sound
 * is held either as one SoundPlayer or as a list of DelayedSound entries.
 */
#pragma once
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/core/DelayedSound.h"
#include "game/core/SoundPlayer.h"

namespace Tavrin {

// The sounds of a projectile weapon.
struct WeaponAudioSetttings {
    SoundPlayer FireSounds;
    SoundPlayer FireTailSounds;
    // The lists let one action carry several entries; they start empty.
    std::vector<DelayedSound> HandlingSounds;
    SoundPlayer AimSounds;
    std::vector<DelayedSound> ReloadSounds;
    std::vector<DelayedSound> ReloadStartSounds;
    std::vector<DelayedSound> ReloadEndSounds;
    std::vector<DelayedSound> EmptyReloadSounds;
    SoundPlayer EmptyGunSounds;
    std::vector<DelayedSound> ShellDropSounds;
    std::vector<DelayedSound> FireModeChangeSounds;

    // A field added above must be registered here too, or the type description won't know it. The
    // string is the registered name, so it has to change together with any data that refers to it.
    static void Describe(eng::TypeBuilder<WeaponAudioSetttings>& d) {
        d.Field("FireSounds", &WeaponAudioSetttings::FireSounds);
        d.Field("FireTailSounds", &WeaponAudioSetttings::FireTailSounds);
        d.Field("HandlingSounds", &WeaponAudioSetttings::HandlingSounds);
        d.Field("AimSounds", &WeaponAudioSetttings::AimSounds);
        d.Field("ReloadSounds", &WeaponAudioSetttings::ReloadSounds);
        d.Field("ReloadStartSounds", &WeaponAudioSetttings::ReloadStartSounds);
        d.Field("ReloadEndSounds", &WeaponAudioSetttings::ReloadEndSounds);
        d.Field("EmptyReloadSounds", &WeaponAudioSetttings::EmptyReloadSounds);
        d.Field("EmptyGunSounds", &WeaponAudioSetttings::EmptyGunSounds);
        d.Field("ShellDropSounds", &WeaponAudioSetttings::ShellDropSounds);
        d.Field("FireModeChangeSounds", &WeaponAudioSetttings::FireModeChangeSounds);
    }
};

}  // namespace Tavrin
