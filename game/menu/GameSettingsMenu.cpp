/*
 * Connects the settings panel to GameSettings: the handlers store a new value, and ShowAll then
 * rewrites the labels from what the getters return. Widgets are found by path under the panel at
 * each use, and a missing one is skipped. Rebinding takes two steps: Rebind notes which button is
 * waiting, and OnUpdate picks up the next key pressed and stores it. An empty m_Listening means
 * that no button is waiting.
 */
#include "game/menu/GameSettingsMenu.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/GameSettings.h"

namespace Tavrin {
namespace {
// These are the names the bindings use; a button missing here gets no label update from ShowAll.
const char* const kBindable[] = {"Fire1",           "Aim",      "Jump",       "Crouch", "Run",
                                 "ReloadEquipment", "Interact", "Flashlight", "Heal"};
// The panel's button names are the short ones.
std::string ShortName(const std::string& button) {
    if (button == "Fire1") return "Fire";
    if (button == "ReloadEquipment") return "Reload";
    return button;
}
// The reverse of ShortName, so a new short name has to be added to both. Other names pass through
// unchanged.
std::string LongName(const std::string& shortName) {
    if (shortName == "Fire") return "Fire1";
    if (shortName == "Reload") return "ReloadEquipment";
    return shortName;
}
}  // namespace

void GameSettingsMenu::Describe(eng::TypeBuilder<GameSettingsMenu>& d) {
    d.Field("panel", &GameSettingsMenu::panel);
    d.Method("OnMasterVolume", &GameSettingsMenu::OnMasterVolume);
    d.Method("OnMusicVolume", &GameSettingsMenu::OnMusicVolume);
    d.Method("OnEffectsVolume", &GameSettingsMenu::OnEffectsVolume);
    d.Method("OnBrightness", &GameSettingsMenu::OnBrightness);
    d.Method("ToggleInvert", &GameSettingsMenu::ToggleInvert);
    d.Method("ToggleFullScreen", &GameSettingsMenu::ToggleFullScreen);
    d.Method("NextQuality", &GameSettingsMenu::NextQuality);
    d.Method("Rebind", &GameSettingsMenu::Rebind);
}

// The sliders are filled before ShowAll because it takes the printed numbers from the sliders, not
// from the store.
void GameSettingsMenu::OnStart() {
    GameSettings::ApplyStored();
    SetSlider("Left/MasterVolume", GameSettings::MasterVolume());
    SetSlider("Left/MusicVolume", GameSettings::MusicVolume());
    SetSlider("Left/EffectsVolume", GameSettings::EffectsVolume());
    SetSlider("Left/Brightness", GameSettings::Brightness());
    ShowAll();
}

void GameSettingsMenu::SetSlider(const std::string& path, float value) {
    eng::GameObject* root = panel.get();
    eng::GameObject* o = root ? root->FindPath(path + "/Slider") : nullptr;
    // Set without notifying, so that showing a stored value is not taken for a change by the
    // player.
    if (auto* s = o ? o->GetComponent<eng::Slider>() : nullptr) s->SetValueWithoutNotify(value);
}

void GameSettingsMenu::SetLabel(const std::string& path, const std::string& text) {
    eng::GameObject* root = panel.get();
    eng::GameObject* o = root ? root->FindPath(path) : nullptr;
    if (auto* t = o ? o->GetComponent<eng::Text>() : nullptr) t->text = text;
}

void GameSettingsMenu::ShowAll() {
    SetLabel("Left/InvertLook/Label",
             fmt::format("Invert look: {}", GameSettings::InvertLook() ? "on" : "off"));
    SetLabel("Left/FullScreen/Label",
             fmt::format("Full screen: {}", GameSettings::FullScreen() ? "on" : "off"));
    SetLabel("Left/Quality/Label", "Quality: " + GameSettings::Quality());
    for (const char* b : kBindable) {
        const std::string name = ShortName(b);
        std::string keys;
        for (const auto& k : GameSettings::Binding(b)) keys += (keys.empty() ? "" : ", ") + k;
        // For "Fire1" the path is "Right/BindFire/Label", and the text is either "Fire: press a
        // key..." or "Fire: " with its keys. m_Listening holds the long name, so it is compared
        // with b and not with name.
        SetLabel("Right/Bind" + name + "/Label",
                 m_Listening == b ? name + ": press a key..." : fmt::format("{}: {}", name, keys));
    }
    // The two sensitivity sliders get their numbers printed here, though this class neither fills
    // nor stores them. One decimal is shown, so 0.82 reads "0.8".
    for (const char* s : {"MasterVolume", "MusicVolume", "EffectsVolume", "LookSensitivity", "AimSensitivity",
                          "Brightness"}) {
        eng::GameObject* root = panel.get();
        eng::GameObject* o = root ? root->FindPath(std::string("Left/") + s + "/Slider") : nullptr;
        if (auto* sl = o ? o->GetComponent<eng::Slider>() : nullptr)
            SetLabel(std::string("Left/") + s + "/Value", fmt::format("{:.1f}", sl->Value()));
    }
}

// ShowAll follows the store in each handler so that the number beside the slider keeps up with it.
void GameSettingsMenu::OnMasterVolume(float v) {
    GameSettings::SetFloat(GameSettings::kMasterVolume, v);
    ShowAll();
}
void GameSettingsMenu::OnMusicVolume(float v) {
    GameSettings::SetFloat(GameSettings::kMusicVolume, v);
    ShowAll();
}
void GameSettingsMenu::OnEffectsVolume(float v) {
    GameSettings::SetFloat(GameSettings::kEffectsVolume, v);
    ShowAll();
}
void GameSettingsMenu::OnBrightness(float v) {
    GameSettings::SetFloat(GameSettings::kBrightness, v);
    ShowAll();
}
void GameSettingsMenu::ToggleInvert() {
    GameSettings::SetFlag(GameSettings::kInvertLook, !GameSettings::InvertLook());
    ShowAll();
}
// FullScreen() reports the open window's real state, so the switch flips what the player sees even
// after F11 changed it.
void GameSettingsMenu::ToggleFullScreen() {
    GameSettings::SetFlag(GameSettings::kFullScreen, !GameSettings::FullScreen());
    ShowAll();
}
// Steps low, medium, high and back to low: from index 2, (2 + 1) % 3 is 0. Quality() returns an
// entry of this same list, so the search finds a match.
void GameSettingsMenu::NextQuality() {
    const auto& all = GameSettings::Qualities();
    size_t i = 0;
    while (i < all.size() && all[i] != GameSettings::Quality()) ++i;
    GameSettings::SetQuality(all[(i + 1) % all.size()]);
    ShowAll();
}

// Asked in frame 100, listening starts in frame 101. A second call before a key arrives moves the
// wait to the new button, and ShowAll puts the first one's label back.
void GameSettingsMenu::Rebind(std::string button) {
    m_Listening = LongName(button);
    // The click that asked must not count as the new key.
    m_ListenFrom = eng::Time::FrameCount() + 1;
    ShowAll();
}

void GameSettingsMenu::OnUpdate() {
    if (m_Listening.empty() || eng::Time::FrameCount() < m_ListenFrom) return;
    // The scan stops at the first key that went down, so if several are pressed in one frame, the
    // lowest code wins.
    for (int i = 1; i < eng::kKeyCodeCount; ++i) {
        if (!eng::IsValidKeyCode(i)) continue;
        const auto key = static_cast<eng::KeyCode>(i);
        if (!eng::Input::GetKeyDown(key)) continue;
        const std::string name(eng::KeyName(key));
        // Escape ends the wait and leaves the binding as it was, so it cannot be bound from this
        // menu.
        if (name != "escape") GameSettings::Rebind(m_Listening, name);
        // Cleared before ShowAll, or the label would go on asking for a key.
        m_Listening.clear();
        ShowAll();
        return;
    }
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::GameSettingsMenu, "Tavrin::GameSettingsMenu");
