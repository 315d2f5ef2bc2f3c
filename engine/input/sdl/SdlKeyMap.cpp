#include "engine/input/sdl/SdlKeyMap.h"

#include <array>

namespace eng {

KeyCode SdlScancodeToKeyCode(SDL_Scancode scancode) {
    // SDL's scancode names ("A", "Left Shift", "Keypad 5", "`") are names the engine's table knows.
    static const std::array<KeyCode, SDL_NUM_SCANCODES> table = [] {
        std::array<KeyCode, SDL_NUM_SCANCODES> t{};
        for (int i = 0; i < SDL_NUM_SCANCODES; ++i) {
            const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(i));
            t[static_cast<size_t>(i)] = name && *name ? KeyCodeFromName(name) : KeyCode::None;
        }
        return t;
    }();
    const int i = static_cast<int>(scancode);
    return i >= 0 && i < SDL_NUM_SCANCODES ? table[static_cast<size_t>(i)] : KeyCode::None;
}

}  // namespace eng
