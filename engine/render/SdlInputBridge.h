#pragma once
#include <SDL.h>

namespace eng {

// The seam between the window's SDL events and the input system: the window hands over every
// keyboard, mouse, touch, gamepad and window event (F11 and quit excepted).
void ForwardEventToInput(const SDL_Event& event);
// Focus lost: nothing stays held.
void ReleaseAllInput();

}  // namespace eng
