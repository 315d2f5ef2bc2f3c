#pragma once
#include <SDL.h>

#include <map>
#include <utility>

namespace eng {

// The desktop's keyboard, mouse, touch screen and gamepads, turned from SDL events into the
// input system's device reports (Input::Backend()). Positions become screen pixels with the origin
// at the bottom left. Without a touch screen, the free mouse's left button is also finger 0. The
// cursor is captured (relative mouse mode) while MouseMode says so.
class SdlInputDevices {
public:
    static SdlInputDevices& Instance();

    void HandleEvent(const SDL_Event& event);
    // Focus lost: nothing stays held, fingers are cancelled.
    void ReleaseAll();

    static constexpr int kMouseFinger = 0;

private:
    SdlInputDevices();
    void Screen(Uint32 windowId);
    void Keyboard(const SDL_KeyboardEvent& e);
    void MouseMotion(const SDL_MouseMotionEvent& e);
    void MouseButton(const SDL_MouseButtonEvent& e);
    void Finger(const SDL_TouchFingerEvent& e);
    void Controller(const SDL_Event& e);
    bool EmulatesTouch() const;
    int FingerId(SDL_TouchID device, SDL_FingerID finger, bool allocate);
    static float FlipY(float y);

    bool m_MouseFingerDown = false;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> m_Fingers;
    std::map<SDL_JoystickID, SDL_GameController*> m_Pads;
};

}  // namespace eng
