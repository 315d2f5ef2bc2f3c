/*
 * Reads player settings from the settings store, with a default for each, and pushes them into
 * audio, window and input. The setters for numbers, flags and bindings store first and then call
 * ApplyStored, which reads the store again, so the store is the one source for what is applied.
 * Invert look lives on level components instead, and ApplyToLevel copies it there. A button's
 * stored key list takes the place of its shipped keys.
 */
#include "game/menu/GameSettings.h"

#include <algorithm>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Window.h"
#include "engine/scene/Instantiate.h"
#include "game/player/MouseLook.h"

namespace Tavrin {
namespace {
// Clamped on reading, since SetFloat stores what it is given: a stored 1.7 is used as 1.
float Unit(const char* key, float def) {
    return std::clamp(eng::Settings::GetFloat(key, def), 0.f, 1.f);
}
// With a start position of 0, rfind tests just the beginning of the name.
bool IsPad(const std::string& key) {
    return key.rfind("gamepad", 0) == 0;
}
// Empty pieces are dropped, so "a,,b" gives two names.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    for (std::string k; std::getline(in, k, ',');)
        if (!k.empty()) out.push_back(k);
    return out;
}
std::string Join(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "" : ",") + k;
    return out;
}
}  // namespace

float GameSettings::MasterVolume() {
    return Unit(kMasterVolume, 1);
}
float GameSettings::MusicVolume() {
    return Unit(kMusicVolume, 0.8f);
}
float GameSettings::EffectsVolume() {
    return Unit(kEffectsVolume, 1);
}
float GameSettings::Brightness() {
    return std::clamp(eng::Settings::GetFloat(kBrightness, 1), 0.5f, 2.f);
}
bool GameSettings::InvertLook() {
    return eng::Settings::GetInt(kInvertLook, 0) != 0;
}
bool GameSettings::FullScreen() {
    // An open window knows best (F11 switches it too); without one, the player's choice, if any.
    if (eng::Window::HasWindow() || !eng::Settings::HasKey(kFullScreen)) return eng::Window::FullScreen();
    return eng::Settings::GetInt(kFullScreen, 0) != 0;
}
const std::vector<std::string>& GameSettings::Qualities() {
    static const std::vector<std::string> q{"low", "medium", "high"};
    return q;
}
// Stored as the renderer reads it: 0 low, 1 medium, 2 high (the order of Qualities()).
std::string GameSettings::Quality() {
    // A stored 1 gives "medium"; a value outside 0 to 2, such as -1 or 3, falls back to "high",
    // which is also the default.
    const int q = eng::Settings::GetInt(kQuality, 2);
    const auto& all = Qualities();
    return q >= 0 && q < static_cast<int>(all.size()) ? all[static_cast<size_t>(q)] : all.back();
}

void GameSettings::SetFloat(const char* key, float value) {
    eng::Settings::SetFloat(key, value);
    ApplyStored();
}
// ApplyToLevel is needed as well because ApplyStored does not touch the MouseLook components.
void GameSettings::SetFlag(const char* key, bool value) {
    eng::Settings::SetInt(key, value ? 1 : 0);
    ApplyStored();
    ApplyToLevel();
}
// The position in Qualities() is what gets stored, so reordering that list would change the
// meaning of saved values. Nothing is applied to the engine from here.
void GameSettings::SetQuality(const std::string& preset) {
    const auto& all = Qualities();
    const auto it = std::find(all.begin(), all.end(), preset);
    if (it == all.end()) {
        eng::Log::Warning("GameSettings: no quality preset named \"{}\"; the quality stays", preset);
        return;
    }
    eng::Settings::SetInt(kQuality, static_cast<int>(it - all.begin()));
}

// A stored list wins outright and is not merged with the shipped keys. With nothing stored, the
// answer comes from the input system and is empty when no engine is running.
std::vector<std::string> GameSettings::Binding(const std::string& button) {
    const std::string stored = eng::Settings::GetString("bind." + button);
    if (!stored.empty()) return Split(stored);
    std::vector<std::string> out;
    if (!eng::Engine::Current()) return out;
    for (const auto& b : eng::InputSystem::Current().Bindings().buttons)
        if (b.name == button)
            for (eng::KeyCode k : b.keys) out.emplace_back(eng::KeyName(k));
    return out;
}

// An unknown key name is refused before anything is stored. Otherwise "a,gamepadX" with the new
// key "b" becomes "b,gamepadX"; a button that has no key of that kind yet gets the new one added
// at the end.
bool GameSettings::Rebind(const std::string& button, const std::string& key) {
    if (eng::KeyCodeFromName(key) == eng::KeyCode::None) {
        eng::Log::Warning("settings: no key named \"{}\"", key);
        return false;
    }
    // Starting from the current keys matters: the stored list will replace the shipped one, so the
    // keys that stay must be written with it.
    std::vector<std::string> keys = Binding(button);
    // The first key of the same kind gives way; the others stay.
    auto same =
        std::find_if(keys.begin(), keys.end(), [&](const std::string& k) { return IsPad(k) == IsPad(key); });
    if (same != keys.end())
        *same = key;
    else
        keys.push_back(key);
    eng::Settings::SetString("bind." + button, Join(keys));
    ApplyStored();
    return true;
}

void GameSettings::ApplyStored() {
    if (!eng::Engine::Current()) return;
    eng::Audio& audio = eng::Audio::Current();
    audio.SetMasterVolume(MasterVolume());
    audio.SetGroupVolume(eng::AudioGroup::Music, MusicVolume());
    audio.SetGroupVolume(eng::AudioGroup::Effects, EffectsVolume());
    // The player's own choice only: without one the command line decides.
    if (eng::Settings::HasKey(kFullScreen))
        eng::Window::SetFullScreen(eng::Settings::GetInt(kFullScreen, 0) != 0);
    // Edited as a copy and handed back once, and only if some button really changed.
    eng::InputBindings bindings = eng::InputSystem::Current().Bindings();
    bool changed = false;
    for (auto& b : bindings.buttons) {
        const std::string stored = eng::Settings::GetString("bind." + b.name);
        if (stored.empty()) continue;
        std::vector<eng::KeyCode> keys;
        for (const auto& k : Split(stored))
            if (eng::KeyCode code = eng::KeyCodeFromName(k); code != eng::KeyCode::None) keys.push_back(code);
        // If none of the stored names is a known key, the button keeps its present keys rather
        // than ending up with none.
        if (!keys.empty() && keys != b.keys) {
            b.keys = keys;
            changed = true;
        }
    }
    if (changed) eng::InputSystem::Current().SetBindings(std::move(bindings));
}

void GameSettings::ApplyToLevel() {
    // Only a choice the player made overrides the level's authored look.
    if (!eng::Settings::HasKey(kInvertLook)) return;
    // This reaches the looks that exist now; one created later keeps its own m_Invert until the
    // next call.
    for (MouseLook* look : eng::FindAll<MouseLook>(true)) look->m_Invert = InvertLook();
}

}  // namespace Tavrin
