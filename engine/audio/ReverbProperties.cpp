/*
 * Turns named EFX presets into ReverbProperties and does the arithmetic that zones and blends
 * need. Preset finds a name in a fixed table and copies its EFX struct into the engine's own, so
 * callers never handle the EFX type. Clamp pulls edited numbers back into range, and Lerp mixes
 * two rooms field by field. The table is constant and shared by the lookup and the list of names,
 * so an entry added there shows up in both.
 */
#include "engine/audio/ReverbProperties.h"

#include <AL/efx-presets.h>

#include <algorithm>
#include <string>

namespace eng {
namespace {
// Copies field by field because the two structs differ in names and layout. The EFX struct's two
// pan vectors have no counterpart in ReverbProperties and are dropped. A parameter added to
// ReverbProperties needs a line here, or presets will silently keep its default.
ReverbProperties From(const EFXEAXREVERBPROPERTIES& p) {
    ReverbProperties r;
    r.density = p.flDensity;
    r.diffusion = p.flDiffusion;
    r.gain = p.flGain;
    r.gainHF = p.flGainHF;
    r.gainLF = p.flGainLF;
    r.decayTime = p.flDecayTime;
    r.decayHFRatio = p.flDecayHFRatio;
    r.decayLFRatio = p.flDecayLFRatio;
    r.reflectionsGain = p.flReflectionsGain;
    r.reflectionsDelay = p.flReflectionsDelay;
    r.lateReverbGain = p.flLateReverbGain;
    r.lateReverbDelay = p.flLateReverbDelay;
    r.echoTime = p.flEchoTime;
    r.echoDepth = p.flEchoDepth;
    r.modulationTime = p.flModulationTime;
    r.modulationDepth = p.flModulationDepth;
    r.airAbsorptionGainHF = p.flAirAbsorptionGainHF;
    r.hfReference = p.flHFReference;
    r.lfReference = p.flLFReference;
    r.roomRolloffFactor = p.flRoomRolloffFactor;
    // EFX stores this switch as an int; a nonzero value means on.
    r.decayHFLimit = p.iDecayHFLimit != 0;
    return r;
}

// Has to stay an aggregate: the EFX preset macros expand to brace initialisers, which can fill
// `props` directly but cannot be used as ordinary expressions.
struct Named {
    const char* name;
    EFXEAXREVERBPROPERTIES props;
};

// The names are what Preset compares against, so renaming one makes data that uses the old name
// fall to the unknown-preset path. The order here is also the order in PresetNames.
const Named kPresets[] = {
    {"Generic", EFX_REVERB_PRESET_GENERIC},
    {"PaddedCell", EFX_REVERB_PRESET_PADDEDCELL},
    {"Room", EFX_REVERB_PRESET_ROOM},
    {"Bathroom", EFX_REVERB_PRESET_BATHROOM},
    {"LivingRoom", EFX_REVERB_PRESET_LIVINGROOM},
    {"StoneRoom", EFX_REVERB_PRESET_STONEROOM},
    {"Auditorium", EFX_REVERB_PRESET_AUDITORIUM},
    {"ConcertHall", EFX_REVERB_PRESET_CONCERTHALL},
    {"Cave", EFX_REVERB_PRESET_CAVE},
    {"Arena", EFX_REVERB_PRESET_ARENA},
    {"Hangar", EFX_REVERB_PRESET_HANGAR},
    {"CarpetedHallway", EFX_REVERB_PRESET_CARPETEDHALLWAY},
    {"Hallway", EFX_REVERB_PRESET_HALLWAY},
    {"StoneCorridor", EFX_REVERB_PRESET_STONECORRIDOR},
    {"Alley", EFX_REVERB_PRESET_ALLEY},
    {"SewerPipe", EFX_REVERB_PRESET_SEWERPIPE},
    {"Underwater", EFX_REVERB_PRESET_UNDERWATER},
    {"WoodenSmallRoom", EFX_REVERB_PRESET_WOODEN_SMALLROOM},
    {"WoodenMediumRoom", EFX_REVERB_PRESET_WOODEN_MEDIUMROOM},
    {"WoodenLargeRoom", EFX_REVERB_PRESET_WOODEN_LARGEROOM},
    {"WoodenLongPassage", EFX_REVERB_PRESET_WOODEN_LONGPASSAGE},
    {"WoodenHall", EFX_REVERB_PRESET_WOODEN_HALL},
    {"FactorySmallRoom", EFX_REVERB_PRESET_FACTORY_SMALLROOM},
    {"FactoryMediumRoom", EFX_REVERB_PRESET_FACTORY_MEDIUMROOM},
    {"FactoryHall", EFX_REVERB_PRESET_FACTORY_HALL},
    {"CastleShortPassage", EFX_REVERB_PRESET_CASTLE_SHORTPASSAGE},
    {"CastleHall", EFX_REVERB_PRESET_CASTLE_HALL},
    {"DustyRoom", EFX_REVERB_PRESET_DUSTYROOM},
    {"Chapel", EFX_REVERB_PRESET_CHAPEL},
    {"SmallWaterRoom", EFX_REVERB_PRESET_SMALLWATERROOM},
};

// Gives a at t = 0 and b at t = 1; for example, 1.0 and 3.0 at t = 0.25 give 1.5. It does not
// limit t, so values outside 0 to 1 extrapolate.
float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

// The match is exact and case-sensitive: "Cave" is found, "cave" is not. `out` may be null to test
// a name, and it is left untouched when the name is unknown.
bool ReverbProperties::Preset(std::string_view name, ReverbProperties* out) {
    for (const Named& n : kPresets)
        if (name == n.name) {
            if (out) *out = From(n.props);
            return true;
        }
    return false;
}

const char* ReverbProperties::PresetNames() {
    // Built once, on the first call, and kept for the rest of the program, so the returned pointer
    // stays valid and callers must not free it.
    static const std::string names = [] {
        std::string s;
        // The separator is chosen while s is still without the new name, so the first entry gets
        // none: "Generic", then "Generic, PaddedCell".
        for (const Named& n : kPresets) s += (s.empty() ? "" : ", ") + std::string(n.name);
        return s;
    }();
    return names.c_str();
}

// Each number is limited on its own, so a decayTime of 0 becomes 0.1 and a gain of 1.5 becomes 1.
// decayHFLimit is a bool and needs no limit.
void ReverbProperties::Clamp() {
    // The ranges of OpenAL Soft's EAX reverb.
    density = std::clamp(density, 0.0f, 1.0f);
    diffusion = std::clamp(diffusion, 0.0f, 1.0f);
    gain = std::clamp(gain, 0.0f, 1.0f);
    gainHF = std::clamp(gainHF, 0.0f, 1.0f);
    gainLF = std::clamp(gainLF, 0.0f, 1.0f);
    decayTime = std::clamp(decayTime, 0.1f, 20.0f);
    decayHFRatio = std::clamp(decayHFRatio, 0.1f, 2.0f);
    decayLFRatio = std::clamp(decayLFRatio, 0.1f, 2.0f);
    reflectionsGain = std::clamp(reflectionsGain, 0.0f, 3.16f);
    reflectionsDelay = std::clamp(reflectionsDelay, 0.0f, 0.3f);
    lateReverbGain = std::clamp(lateReverbGain, 0.0f, 10.0f);
    lateReverbDelay = std::clamp(lateReverbDelay, 0.0f, 0.1f);
    echoTime = std::clamp(echoTime, 0.075f, 0.25f);
    echoDepth = std::clamp(echoDepth, 0.0f, 1.0f);
    modulationTime = std::clamp(modulationTime, 0.04f, 4.0f);
    modulationDepth = std::clamp(modulationDepth, 0.0f, 1.0f);
    airAbsorptionGainHF = std::clamp(airAbsorptionGainHF, 0.892f, 1.0f);
    hfReference = std::clamp(hfReference, 1000.0f, 20000.0f);
    lfReference = std::clamp(lfReference, 20.0f, 1000.0f);
    roomRolloffFactor = std::clamp(roomRolloffFactor, 0.0f, 10.0f);
}

// With both rooms already clamped and t between 0 and 1, each number lies between its two inputs,
// so the result needs no further Clamp. A field left out here would come back as the struct's
// default instead of a blend.
ReverbProperties ReverbProperties::Lerp(const ReverbProperties& o, float t) const {
    ReverbProperties r;
    r.density = Mix(density, o.density, t);
    r.diffusion = Mix(diffusion, o.diffusion, t);
    r.gain = Mix(gain, o.gain, t);
    r.gainHF = Mix(gainHF, o.gainHF, t);
    r.gainLF = Mix(gainLF, o.gainLF, t);
    r.decayTime = Mix(decayTime, o.decayTime, t);
    r.decayHFRatio = Mix(decayHFRatio, o.decayHFRatio, t);
    r.decayLFRatio = Mix(decayLFRatio, o.decayLFRatio, t);
    r.reflectionsGain = Mix(reflectionsGain, o.reflectionsGain, t);
    r.reflectionsDelay = Mix(reflectionsDelay, o.reflectionsDelay, t);
    r.lateReverbGain = Mix(lateReverbGain, o.lateReverbGain, t);
    r.lateReverbDelay = Mix(lateReverbDelay, o.lateReverbDelay, t);
    r.echoTime = Mix(echoTime, o.echoTime, t);
    r.echoDepth = Mix(echoDepth, o.echoDepth, t);
    r.modulationTime = Mix(modulationTime, o.modulationTime, t);
    r.modulationDepth = Mix(modulationDepth, o.modulationDepth, t);
    r.airAbsorptionGainHF = Mix(airAbsorptionGainHF, o.airAbsorptionGainHF, t);
    r.hfReference = Mix(hfReference, o.hfReference, t);
    r.lfReference = Mix(lfReference, o.lfReference, t);
    r.roomRolloffFactor = Mix(roomRolloffFactor, o.roomRolloffFactor, t);
    // A switch has no halfway value, so it flips at the midpoint: t = 0.49 keeps this room's
    // setting, t = 0.5 takes the other's.
    r.decayHFLimit = t < 0.5f ? decayHFLimit : o.decayHFLimit;
    return r;
}

}  // namespace eng
