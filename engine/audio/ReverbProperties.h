#pragma once
#include <string_view>

namespace eng {

// The parameters of a room's reverb, in the units of OpenAL Soft's EAX reverb (gains linear,
// times in seconds). Blending two rooms is a weighted mean of these fields.
struct ReverbProperties {
    float density = 1;
    float diffusion = 1;
    float gain = 0.3162f;
    float gainHF = 0.8913f;
    float gainLF = 1;
    float decayTime = 1.49f;
    float decayHFRatio = 0.83f;
    float decayLFRatio = 1;
    float reflectionsGain = 0.05f;
    float reflectionsDelay = 0.007f;
    float lateReverbGain = 1.2589f;
    float lateReverbDelay = 0.011f;
    float echoTime = 0.25f;
    float echoDepth = 0;
    float modulationTime = 0.25f;
    float modulationDepth = 0;
    float airAbsorptionGainHF = 0.9943f;
    float hfReference = 5000;
    float lfReference = 250;
    float roomRolloffFactor = 0;
    bool decayHFLimit = true;

    // Named presets ("Hallway", "StoneCorridor", "WoodenSmallRoom", ...). False when unknown.
    static bool Preset(std::string_view name, ReverbProperties* out);
    // Every name Preset knows, ", "-separated, for messages.
    static const char* PresetNames();

    // Keeps every field within what the reverb accepts.
    void Clamp();
    bool operator==(const ReverbProperties&) const = default;

    // this × (1 − t) + other × t.
    ReverbProperties Lerp(const ReverbProperties& other, float t) const;
};

}  // namespace eng
