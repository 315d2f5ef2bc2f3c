#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
class Sprite;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

// The daily coin reward on a four-day cycle. The countdown on the same object (SubTimer) opens the
// panel when the reward is due; a claim pays the day's coins once, moves to the next day and
// restarts the countdown.
class DailyReward : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<DailyReward>& d);
    static constexpr int kDays = 4;
    static constexpr float kPanelTween = 0.25f, kPanelDelay = 0.12f;

    eng::Ref<eng::GameObject> panel;
    std::shared_ptr<eng::Sprite> claimable, nonClaimable;
    // Indexed by day number: entry 0 is never the current day.
    std::vector<eng::Ref<eng::Button>> claimButton;
    std::vector<eng::Ref<eng::GameObject>> todaySymbol;
    std::string messageToVisit = "Visit daily to claim your daily rewards ";
    bool isClaimed = false, isGain = false, isLoadedPanel = false;

    static int GetDay();
    static void SetDay(int day);
    static int Coins();

    void GainSomethingByTime();
    void OnClaimReward(int coins);
    void AnimateToUP();
    void ClaimedNow();
    void ClosePanel();

private:
    void PrepareButtons();
    int m_PendingCoins = 0;
};

}  // namespace Tavrin
