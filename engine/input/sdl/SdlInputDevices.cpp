/*
 * Translates SDL events into calls on Input::Backend(), with HandleEvent sending each kind to its
 * own handler. Pointer handlers first call Screen, so that the stored size is current before a
 * position is flipped or scaled by it. m_MouseFingerDown and m_Fingers remember which touches were
 * begun, so that later moves and releases reach the same id, and m_Pads holds the open gamepads
 * until SDL reports their removal. MouseMode calls back into ApplyCursor when the cursor should be
 * captured or freed.
 */
#include "engine/input/sdl/SdlInputDevices.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/MouseMode.h"
#include "engine/input/Screen.h"
#include "engine/input/sdl/SdlKeyMap.h"

namespace eng {
namespace {

// Does nothing before SDL's video part is running, since the applier is also called as soon as it
// is registered. Only a failed capture is logged, and only the first time.
void ApplyCursor(bool locked) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0 && locked) {
        static bool reported = false;
        if (!reported) Log::Warning("input: cannot capture the mouse: {}", SDL_GetError());
        reported = true;
    }
}

// Sint16 reaches -32768, which divides to just under -1, hence the clamp; 16384 gives about 0.5.
float StickValue(Sint16 v) {
    return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
}

// SDL numbers buttons 1 left, 2 middle, 3 right, 4 and 5 the side buttons.
int MouseButtonIndex(Uint8 sdlButton) {
    // The engine counts left, right, middle, so SDL's 3 becomes 1 while its 2 stays 2; unknown
    // buttons give -1 and the caller drops them.
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

}  // namespace

SdlInputDevices& SdlInputDevices::Instance() {
    static SdlInputDevices devices;
    return devices;
}

SdlInputDevices::SdlInputDevices() {
    MouseMode::SetApplier(&ApplyCursor);
}

// Passes on the window's size when it differs from the stored one. An id without a window or a
// size of zero leaves the stored size alone.
void SdlInputDevices::Screen(Uint32 windowId) {
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!w) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    if (width > 0 && height > 0 && (width != eng::Screen::Width() || height != eng::Screen::Height()))
        Input::Backend().ScreenSize(width, height);
}

// In a window 600 high, SDL's y of 100 from the top becomes 500 from the bottom.
float SdlInputDevices::FlipY(float y) {
    return static_cast<float>(eng::Screen::Height()) - y;
}

bool SdlInputDevices::EmulatesTouch() const {
    return SDL_GetNumTouchDevices() == 0 && !MouseMode::CursorLocked();
}

void SdlInputDevices::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                if (e.window.data1 > 0 && e.window.data2 > 0)
                    Input::Backend().ScreenSize(e.window.data1, e.window.data2);
            } else {
                Screen(e.window.windowID);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Keyboard(e.key);
            break;
        case SDL_TEXTINPUT:
            Input::Backend().TextInput(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            MouseMotion(e.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            MouseButton(e.button);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL negates the amounts when the system scrolls in the flipped direction;
            // multiplying by -1 undoes that.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::Backend().MouseWheel(e.wheel.preciseX * flip, e.wheel.preciseY * flip);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            Finger(e.tfinger);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Controller(e);
            break;
        default:
            break;
    }
}

void SdlInputDevices::Keyboard(const SDL_KeyboardEvent& e) {
    if (e.repeat) return;  // still held
    KeyCode k = SdlScancodeToKeyCode(e.keysym.scancode);
    // A scancode the table lacks is tried by the key's name in the current layout.
    if (k == KeyCode::None) k = KeyCodeFromName(SDL_GetKeyName(e.keysym.sym));
    if (k != KeyCode::None) Input::Backend().KeyEvent(k, e.type == SDL_KEYDOWN);
}

void SdlInputDevices::MouseMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;  // a finger already reported as a touch
    Screen(e.windowID);
    const float x = static_cast<float>(e.x), y = FlipY(static_cast<float>(e.y));
    InputBackend& in = Input::Backend();
    in.MouseMoved(x, y);
    // The relative motion is sent besides the position because a captured cursor does not move on
    // screen; y changes sign as SDL counts it downwards.
    in.MouseMotion(static_cast<float>(e.xrel), -static_cast<float>(e.yrel));
    // A drag begun as finger 0 ends as Canceled if the cursor was locked meanwhile. Clearing the
    // flag keeps the later button release from sending an Ended for the same touch.
    if (m_MouseFingerDown) {
        if (EmulatesTouch()) {
            in.TouchEvent(kMouseFinger, TouchPhase::Moved, x, y);
        } else {
            in.TouchEvent(kMouseFinger, TouchPhase::Canceled, x, y);  // captured for looking meanwhile
            m_MouseFingerDown = false;
        }
    }
    MouseMode::SetMouseIsTouch(EmulatesTouch());
}

void SdlInputDevices::MouseButton(const SDL_MouseButtonEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    Screen(e.windowID);
    const int b = MouseButtonIndex(e.button);
    if (b < 0) return;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    const float x = static_cast<float>(e.x), y = FlipY(static_cast<float>(e.y));
    InputBackend& in = Input::Backend();
    in.MouseMoved(x, y);
    in.MouseButton(b, down);
    const bool emulate = EmulatesTouch();
    MouseMode::SetMouseIsTouch(emulate);
    if (b != 0) return;
    // A press needs emulation, but a release depends only on the flag, so a finger that was begun
    // is ended even if emulation has stopped since.
    if (down && emulate && !m_MouseFingerDown) {
        in.TouchEvent(kMouseFinger, TouchPhase::Began, x, y);
        m_MouseFingerDown = true;
    } else if (!down && m_MouseFingerDown) {
        in.TouchEvent(kMouseFinger, TouchPhase::Ended, x, y);
        m_MouseFingerDown = false;
    }
}

// Gives a stable small id to SDL's pair of device and finger. With 0 and 1 held and 0 lifted, the
// next finger gets 0 again. Without allocate an unknown finger gives -1.
int SdlInputDevices::FingerId(SDL_TouchID device, SDL_FingerID finger, bool allocate) {
    const auto key = std::make_pair(device, finger);
    if (auto it = m_Fingers.find(key); it != m_Fingers.end()) return it->second;
    if (!allocate) return -1;
    // The smallest id not in use, as phones number their fingers.
    auto inUse = [&](int id) {
        for (const auto& [k, v] : m_Fingers)
            if (v == id) return true;
        return false;
    };
    int id = 0;
    while (inUse(id)) ++id;
    m_Fingers[key] = id;
    return id;
}

void SdlInputDevices::Finger(const SDL_TouchFingerEvent& e) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's own copy of the mouse; ours is finger 0
    Screen(e.windowID);
    const float w = static_cast<float>(eng::Screen::Width()), h = static_cast<float>(eng::Screen::Height());
    // SDL gives finger positions as fractions from the top left: y 0.25 on a screen 800 high
    // becomes 0.75 * 800 = 600. The clamp keeps the point on the screen.
    const float x = std::clamp(e.x, 0.0f, 1.0f) * w, y = (1.0f - std::clamp(e.y, 0.0f, 1.0f)) * h;
    InputBackend& in = Input::Backend();
    switch (e.type) {
        case SDL_FINGERDOWN:
            in.TouchEvent(FingerId(e.touchId, e.fingerId, true), TouchPhase::Began, x, y);
            break;
        case SDL_FINGERMOTION: {
            const int id = FingerId(e.touchId, e.fingerId, false);
            // A finger still on the glass after ReleaseAll has no id any more, so its motion is
            // dropped until it touches down again.
            if (id >= 0) in.TouchEvent(id, TouchPhase::Moved, x, y);
            break;
        }
        case SDL_FINGERUP: {
            const int id = FingerId(e.touchId, e.fingerId, false);
            if (id < 0) break;
            in.TouchEvent(id, TouchPhase::Ended, x, y);
            // Frees the id for the next finger; without this the ids would climb with every touch.
            m_Fingers.erase(std::make_pair(e.touchId, e.fingerId));
            break;
        }
        default:
            break;
    }
}

void SdlInputDevices::Controller(const SDL_Event& e) {
    InputBackend& in = Input::Backend();
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) {
                Log::Warning("input: cannot open gamepad {}: {}", e.cdevice.which, SDL_GetError());
                break;
            }
            // On arrival the event's which is a device index, on removal an instance id, so pads
            // are stored under the instance id.
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (m_Pads.count(id)) {
                SDL_GameControllerClose(pad);  // already open: SDL reports pads present at start-up too
                break;
            }
            m_Pads[id] = pad;
            Screen::SetGamepadCount(static_cast<int>(m_Pads.size()));
            const char* name = SDL_GameControllerName(pad);
            Log::Info("input: gamepad connected: {}", name ? name : "unnamed");
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = m_Pads.find(e.cdevice.which);
            if (it != m_Pads.end()) {
                SDL_GameControllerClose(it->second);
                m_Pads.erase(it);
            }
            Screen::SetGamepadCount(static_cast<int>(m_Pads.size()));
            if (m_Pads.empty()) {  // nothing stays pushed on a pad that is gone
                for (int a = 0; a < kGamepadAxisCount; ++a)
                    in.GamepadAxisValue(static_cast<GamepadAxis>(a), 0);
                // Covers the 15 buttons from GamepadA to GamepadDpadRight; the triggers are axes
                // and were reset by the loop above.
                for (int b = 0; b < kGamepadButtonCount; ++b) in.GamepadButton(b, false);
            }
            Log::Info("input: gamepad disconnected");
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const float v = StickValue(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    in.GamepadAxisValue(GamepadAxis::LeftX, v);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    in.GamepadAxisValue(GamepadAxis::LeftY, -v);
                    break;  // SDL's y points down
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    in.GamepadAxisValue(GamepadAxis::RightX, v);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    in.GamepadAxisValue(GamepadAxis::RightY, -v);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    in.GamepadAxisValue(GamepadAxis::LeftTrigger, v);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    in.GamepadAxisValue(GamepadAxis::RightTrigger, v);
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // SDL's order A, B, X, Y, back, guide, start, sticks, shoulders, d-pad is the engine's.
            in.GamepadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
    }
}

// Forgetting the mouse finger and the finger ids makes the releases that follow count as unknown,
// so no touch is ended twice. The gamepads stay open.
void SdlInputDevices::ReleaseAll() {
    Input::Backend().ReleaseAll();
    m_MouseFingerDown = false;
    m_Fingers.clear();
}

}  // namespace eng
