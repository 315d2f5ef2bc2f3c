/*
 * Opens the reward panel, pays one claim and shuts the panel again. GainSomethingByTime lights the
 * button of the stored day; OnClaimReward notes the amount and ClaimedNow does the rest: next day,
 * countdown, coins, notification, closing. The day and the coin total live in the settings store
 * under "GameDay" and "totalmoney", so they outlast this component, while the flags belong to the
 * object.
 */
#include "game/flow/DailyReward.h"

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/JNotification.h"
#include "game/flow/MainPanelManager.h"

namespace Tavrin {

void DailyReward::Describe(eng::TypeBuilder<DailyReward>& d) {
    d.Field("panel", &DailyReward::panel);
    d.Field("claimable", &DailyReward::claimable);
    d.Field("nonClaimable", &DailyReward::nonClaimable);
    d.Field("claimButton", &DailyReward::claimButton);
    d.Field("todaySymbol", &DailyReward::todaySymbol);
    d.Field("messageToVisit", &DailyReward::messageToVisit);
    d.Field("isClaimed", &DailyReward::isClaimed);
    d.Field("isGain", &DailyReward::isGain);
    d.Field("isLoadedPanel", &DailyReward::isLoadedPanel);
    d.Method("GainSomethingByTime", &DailyReward::GainSomethingByTime);
    d.Method("OnClaimReward", &DailyReward::OnClaimReward);
    d.Method("AnimateToUP", &DailyReward::AnimateToUP);
    d.Method("ClaimedNow", &DailyReward::ClaimedNow);
    d.Method("ClosePanel", &DailyReward::ClosePanel);
}

int DailyReward::GetDay() {
    return eng::Settings::GetInt("GameDay", 1);
}

void DailyReward::SetDay(int day) {
    // Days run from 1 to kDays: claiming day 4 asks for 5, which is out of range and is stored as
    // 1.
    eng::Settings::SetInt("GameDay", day < kDays + 1 && day >= 1 ? day : 1);
}

int DailyReward::Coins() {
    return eng::Settings::GetInt("totalmoney", 0);
}

void DailyReward::GainSomethingByTime() {
    // A repeated call returns here, so the buttons are not set up again and the opening tween is
    // not restarted.
    if (isLoadedPanel) return;
    isLoadedPanel = true;
    isGain = true;
    PrepareButtons();
    if (eng::GameObject* p = panel.get()) {
        p->SetActive(true);
        eng::Tween::Scale(*p, eng::Vector3(1), kPanelTween).SetDelay(kPanelDelay).SetEase(eng::Ease::InCirc);
    }
}

void DailyReward::PrepareButtons() {
    // Entry 0 is not a day, so a four-day cycle needs five buttons; with only four, a stored day 4
    // falls back to 1.
    int day = GetDay();
    // A stored day the panel has no button for starts the cycle again.
    if (day < 1 || day >= static_cast<int>(claimButton.size())) {
        eng::Log::Warning("daily reward: stored day {} has no button; back to day 1", day);
        SetDay(1);
        day = 1;
    }
    for (size_t i = 0; i < claimButton.size(); ++i) {
        eng::Button* b = claimButton[i].get();
        if (!b) continue;
        const bool today = static_cast<int>(i) == day;
        b->interactable = today;
        if (auto* img = b->gameObject().GetComponent<eng::Image>())
            img->sprite = today ? claimable : nonClaimable;
        // The marks may be fewer than the buttons, or left unassigned; such days simply get no
        // mark.
        if (i < todaySymbol.size())
            if (eng::GameObject* mark = todaySymbol[i].get()) mark->SetActive(today);
    }
}

void DailyReward::OnClaimReward(int coins) {
    // Only the tap that claims pays: taps while the panel closes pay nothing.
    if (isClaimed) return;
    // ClaimedNow is also run by name and takes no argument, so the amount travels in this member.
    m_PendingCoins = coins;
    ClaimedNow();
}

void DailyReward::ClaimedNow() {
    if (isClaimed) return;
    // Set before anything is paid or sent, so a second call from a tap or a delayed Invoke stops
    // at the check above.
    isClaimed = true;
    SetDay(GetDay() + 1);
    gameObject().SendMessage("StartNextTime");
    isGain = false;
    if (m_PendingCoins > 0) {
        eng::Settings::SetInt("totalmoney", Coins() + m_PendingCoins);
        eng::Log::Info("daily reward: {} coins, {} in all", m_PendingCoins, Coins());
        m_PendingCoins = 0;
    }
    if (JNotification* notes = JNotification::instance.get()) {
        eng::Settings::SetInt("IsNotificationSet", 0);
        notes->SetEngagementNotification();
        notes->SetNotification(24, 0, 0, "Today Reward", "Today Reward is available Tap to play and claim",
                               "game_reward");
    }
    if (MainPanelManager* menu = MainPanelManager::instance.get()) menu->UpdateCoins();
    ClosePanel();
}

void DailyReward::AnimateToUP() {
    Invoke("ClaimedNow", 1);
}

void DailyReward::ClosePanel() {
    eng::GameObject* p = panel.get();
    if (!p) return;
    // Shrunk away, then out of the way of the menu's buttons.
    eng::Ref<eng::GameObject> shut(p);
    // The panel goes inactive only when the shrink completes, about 0.37 s after this call (0.12
    // delay plus 0.25 tween), so it is looked up again then through the reference.
    eng::Tween::Scale(*p, eng::Vector3(0), kPanelTween)
        .SetDelay(kPanelDelay)
        .SetEase(eng::Ease::InCirc)
        .OnComplete([shut] {
            if (eng::GameObject* o = shut.get()) o->SetActive(false);
        });
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::DailyReward, "Tavrin::DailyReward");
