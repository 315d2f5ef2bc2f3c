#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/DailyRewardVolume.h"

namespace eng {
class Animator;
class GameObject;
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

// One day's tile of the daily-reward panel: its "DAY n" caption, the amount, and one picture per
// kind of reward. A tile authored with a day shows that day's reward when it starts.
class DailyRewardSP : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<DailyRewardSP>& d);

    eng::Ref<eng::Text> dayTxt, volumeTxt;
    std::vector<eng::Ref<eng::Image>> imageType;
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::GameObject> claimedObj, unClaimedObj;
    // The tile's own day (0: set by whoever calls SetReward) and what it pays.
    int day = 0;
    DailyRewardVolume reward;

    void OnStart() override;
    void SetReward(int rewardDay, const std::string& volume, int currentNType);
};

}  // namespace Tavrin
