/*
 * Switches itself off when the stored flag or the subscription event reports the credit, and hands
 * clicks to the shared ads calls.
 */
#include "game/ads/SubscribeButton.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Settings.h"
#include "game/ads/JAllCalls.h"
#include "game/ads/JFreeCredit.h"

void SubscribeButton::OnStart() {
    if (eng::Settings::GetString("IsSubscribeChannel", "") == "true") SetEnabled(false);
}

void SubscribeButton::OnEnable() {
    // The listener captures this, so OnDisable has to remove it by the number kept here.
    m_Listener = JFreeCredit::AddSubscribed([this] { SetEnabled(false); });
    eng::Log::Info("Subscribed Event Added");
}

void SubscribeButton::OnDisable() {
    JFreeCredit::RemoveSubscribed(m_Listener);
    m_Listener = 0;
    eng::Log::Info("Subscribed Event Removed");
}

void SubscribeButton::SubscribeNow() {
    JAllCalls::OnYoutubeSubscribeClick();
}

ENG_REGISTER_TYPE(SubscribeButton, "SubscribeButton");
