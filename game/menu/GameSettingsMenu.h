#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

// The settings panel's controls beyond the sensitivities: volume and brightness sliders, the
// invert, full-screen and quality buttons, and key rebinding (click a key's button, then press the
// new key or pad button; Escape keeps the old one). Everything is stored and applied at once.
class GameSettingsMenu : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<GameSettingsMenu>& d);

    // The settings panel: controls are found below it by name.
    eng::Ref<eng::GameObject> panel;

    void OnStart() override;
    void OnUpdate() override;

    void OnMasterVolume(float v);
    void OnMusicVolume(float v);
    void OnEffectsVolume(float v);
    void OnBrightness(float v);
    void ToggleInvert();
    void ToggleFullScreen();
    void NextQuality();
    void Rebind(std::string button);
    const std::string& Listening() const { return m_Listening; }

private:
    void ShowAll();
    void SetLabel(const std::string& path, const std::string& text);
    void SetSlider(const std::string& path, float value);
    std::string m_Listening;
    long m_ListenFrom = 0;
};

}  // namespace Tavrin
