/*
 * Mirrors a player's health and stamina in the fill of two images. Attachment subscribes to both
 * values and pushes their current readings once, after which the change listeners keep the bars up
 * to date. The player that was subscribed to is remembered, so the listeners come off that same
 * object on re-attachment, OnDestroy or destruction.
 */
#include "game/ui/PlayerVitalsGUI.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/core/Player.h"

namespace Tavrin::UserInterface {

namespace {
constexpr float kFullValue = 100;
}

void PlayerVitalsGUI::Describe(eng::TypeBuilder<PlayerVitalsGUI>& d) {
    d.Inherit<UserInterfaceBehaviour>();
    d.Field("m_HealthBar", &PlayerVitalsGUI::m_HealthBar);
    d.Field("m_StaminaBar", &PlayerVitalsGUI::m_StaminaBar);
}

// m_Subscribed stays empty in the copy, because the registered listeners point at the original
// object.
PlayerVitalsGUI::PlayerVitalsGUI(const PlayerVitalsGUI& other)
    : UserInterfaceBehaviour(other), m_HealthBar(other.m_HealthBar), m_StaminaBar(other.m_StaminaBar) {}

PlayerVitalsGUI::~PlayerVitalsGUI() {
    Unsubscribe();
}

void PlayerVitalsGUI::OnDestroy() {
    Unsubscribe();
}

void PlayerVitalsGUI::Unsubscribe() {
    if (Tavrin::Player* player = m_Subscribed.get()) {
        player->Health.RemoveChangeListener({this, &PlayerVitalsGUI::OnHealthChanged});
        player->Stamina.RemoveChangeListener({this, &PlayerVitalsGUI::OnStaminaChanged});
    }
    m_Subscribed.Reset();
}

void PlayerVitalsGUI::OnPostAttachment() {
    // Drops earlier listeners first, as attaching twice to the same player would otherwise
    // register them twice.
    Unsubscribe();
    Tavrin::Player* player = Player();
    if (!player) return;
    player->Health.AddChangeListener({this, &PlayerVitalsGUI::OnHealthChanged});
    player->Stamina.AddChangeListener({this, &PlayerVitalsGUI::OnStaminaChanged});
    m_Subscribed.Reset(player);
    // The listeners report later changes, so the first fill is done by hand.
    OnHealthChanged(player->Health.Get());
    OnStaminaChanged(player->Stamina.Get());
}

void PlayerVitalsGUI::OnHealthChanged(float health) {
    // A health of 25 fills 25 / 100 = 0.25 of the bar.
    if (eng::Image* bar = m_HealthBar.get()) bar->fillAmount = health / kFullValue;
}

void PlayerVitalsGUI::OnStaminaChanged(float stamina) {
    if (eng::Image* bar = m_StaminaBar.get()) bar->fillAmount = stamina / kFullValue;
}

}  // namespace Tavrin::UserInterface

ENG_REGISTER_TYPE(Tavrin::UserInterface::PlayerVitalsGUI, "Tavrin::UserInterface::PlayerVitalsGUI");
