#pragma once
#include <SDL.h>

#include "engine/input/KeyCode.h"

namespace eng {

// The engine's key for a physical key (named as on a US keyboard, so WASD stays WASD on any
// layout; typed text follows the layout). None for keys the engine does not know.
KeyCode SdlScancodeToKeyCode(SDL_Scancode scancode);

}  // namespace eng
