#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Instantiate.h"
#include "game/world/InteractionHooks.h"

namespace Tavrin {

class Player;

// What the game manager and the level's props show on screen: the prompt, the key and digit
// counters, the day banner, the end panels and the fader. The level's interface manager implements
// it and registers itself in `instance` (a scene component that derives from it is also found
// without registering); while there is none every call is skipped and the game goes on.
class GameInterface : public InteractionHooks::Prompt {
public:
    // The prompt line (also what the level ray shows).
    void SetInteractionText(const std::string& text) override = 0;
    // Binds every interface piece to the player; after each scene load.
    virtual void AttachToPlayer(Player* player) = 0;
    // The number of door keys held, already changed by the game manager.
    virtual void ShowDoorKeyCount(int count) = 0;
    // Reveals and animates special-key icon `keyNum`; an index outside the icons is ignored.
    virtual void SetKey(int keyNum) = 0;
    // Hides special-key icon `keyNum` (a key spent on the main chest); outside the icons ignored.
    virtual void HideKey(int keyNum) = 0;
    // Writes a collected code digit into its slot (1, 2 or 3).
    virtual void ShowNumber(int slot, int digit) = 0;
    virtual void SetSkipIntroButtonActive(bool active) = 0;
    // The day banner: activate it, fire "fadeIn", show `text` ("Day 3").
    virtual void ShowDay(const std::string& text) = 0;
    // Reset "fadeIn" and fire "fadeOut" on the banner.
    virtual void HideDay() = 0;
    // The offer of one more day for a rewarded video.
    virtual void SetAddDayPanelActive(bool active) = 0;
    virtual void SetGameOverPanelActive(bool active) = 0;
    virtual void SetGameWinPanelActive(bool active) = 0;
    // The full-screen fader: to black at once, back from black after its pause.
    virtual void FadeOutScreen() = 0;
    virtual void FadeInScreen() = 0;

    static inline eng::Ref<GameInterface> instance;

    // The registered interface, else the first active one of the loaded scenes; null when none.
    static GameInterface* Get() {
        if (GameInterface* registered = instance.get()) {
            const auto* component = dynamic_cast<const eng::Component*>(registered);
            if (component && !component->IsDestroyed()) return registered;
        }
        static eng::Ref<GameInterface> found;
        return InteractionHooks::Find(found);
    }
};

}  // namespace Tavrin
