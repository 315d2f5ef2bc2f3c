/*
 * Declares the interface piece that ties two bar images to a player's values and remembers where
 * its listeners are registered.
 */
#pragma once
#include "engine/core/Ref.h"
#include "game/ui/UserInterfaceBehaviour.h"

namespace eng {
class Image;
}

namespace Tavrin::UserInterface {

// The health and stamina bars: filled images, full at 100.
class PlayerVitalsGUI : public UserInterfaceBehaviour {
public:
    static void Describe(eng::TypeBuilder<PlayerVitalsGUI>& d);

    PlayerVitalsGUI() = default;
    PlayerVitalsGUI(const PlayerVitalsGUI& other);
    ~PlayerVitalsGUI() override;

    void OnPostAttachment() override;
    void OnDestroy() override;

    eng::Ref<eng::Image> m_HealthBar;
    eng::Ref<eng::Image> m_StaminaBar;

private:
    void OnHealthChanged(float health);
    void OnStaminaChanged(float stamina);
    void Unsubscribe();

    // The player that holds this object's listeners, empty while there are none; Unsubscribe
    // relies on it.
    eng::Ref<Tavrin::Player> m_Subscribed;
};

}  // namespace Tavrin::UserInterface
