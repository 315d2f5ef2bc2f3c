/*
 * Builds the share text from a fixed line, the share link and the application identifier, then
 * tries to copy it to the clipboard and tells the player the outcome by toast.
 */
#include "game/ads/JFacebook.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/ads/JAds.h"
#include "game/ads/JAllCalls.h"

void JFacebook::OnCreate() {
    instance = eng::Ref<JFacebook>(this);
}

void JFacebook::OnDestroy() {
    if (instance.get() == this) instance = {};
}

void JFacebook::Share() {
    JAds::EnsureLoaded();
    subject = "Can you escape the house before the fifth night? Play Gloamwick: ";
    // Stored before the copy is tried, so it holds the text even when the clipboard was not
    // reached.
    lastShared = subject + JAds::shareLink + JAds::applicationIdentifier;
    // SDL_SetClipboardText returns 0 on success. The video check comes first because SDL's
    // clipboard belongs to the video subsystem.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(lastShared.c_str()) == 0) {
        JAllCalls::ToastMessage("Share text copied to the clipboard");
    } else {
        eng::Log::Info("[desktop] share text (no clipboard without a window): {}", lastShared);
        JAllCalls::ToastMessage("Sharing needs the game window");
    }
}

ENG_REGISTER_TYPE(JFacebook, "JFacebook");
