#pragma once
#include <string>
#include <vector>

namespace Tavrin {

// The player's settings beyond the two sensitivities, kept in the settings store and applied to the
// running engine: volumes, brightness, invert look, quality preset, full screen and the keys and pad
// buttons of the named buttons ("bind.NAME" holds a comma-separated list of key names).
class GameSettings {
public:
    static constexpr const char* kMasterVolume = "masterVolume";
    static constexpr const char* kMusicVolume = "musicVolume";
    static constexpr const char* kEffectsVolume = "effectsVolume";
    static constexpr const char* kBrightness = "brightness";
    static constexpr const char* kInvertLook = "invertLook";
    static constexpr const char* kQuality = "quality";
    static constexpr const char* kFullScreen = "fullScreen";

    static float MasterVolume();
    static float MusicVolume();
    static float EffectsVolume();
    // Multiplies the scene's exposure.
    static float Brightness();
    static bool InvertLook();
    static std::string Quality();
    // Whether the game shows full screen now (the stored choice is applied by ApplyStored).
    static bool FullScreen();
    static const std::vector<std::string>& Qualities();

    static void SetFloat(const char* key, float value);
    static void SetFlag(const char* key, bool value);
    static void SetQuality(const std::string& preset);

    // The keys bound to a named button now (the stored ones, or the shipped ones).
    static std::vector<std::string> Binding(const std::string& button);
    // Replaces the keyboard-and-mouse key (or, for a pad button, the pad button) of `button` with `key`.
    static bool Rebind(const std::string& button, const std::string& key);
    // Puts every stored value into the running engine (volume, bindings).
    static void ApplyStored();
    // What the level's own components take: the invert-look switch of the player's look.
    static void ApplyToLevel();
};

}  // namespace Tavrin
