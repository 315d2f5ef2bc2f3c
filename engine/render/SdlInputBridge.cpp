// The seam between the window's SDL events and the input system; the input side fills this in.
#include "engine/render/SdlInputBridge.h"

#include "engine/input/sdl/SdlInputDevices.h"

namespace eng {

void ForwardEventToInput(const SDL_Event& event) {
    SdlInputDevices::Instance().HandleEvent(event);
}

void ReleaseAllInput() {
    SdlInputDevices::Instance().ReleaseAll();
}

}  // namespace eng
