/*
 * Fills one reward tile, either from its authored record or from values a caller passes. OnStart
 * hands the authored day, amount and picture index to SetReward, which writes both texts and turns
 * on the picture; unassigned texts and pictures are skipped.
 */
#include "game/flow/DailyRewardSP.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tavrin {

void DailyRewardSP::Describe(eng::TypeBuilder<DailyRewardSP>& d) {
    d.Field("dayTxt", &DailyRewardSP::dayTxt);
    d.Field("volumeTxt", &DailyRewardSP::volumeTxt);
    d.Field("imageType", &DailyRewardSP::imageType);
    d.Field("anim", &DailyRewardSP::anim);
    d.Field("claimedObj", &DailyRewardSP::claimedObj);
    d.Field("unClaimedObj", &DailyRewardSP::unClaimedObj);
    d.Field("day", &DailyRewardSP::day);
    d.Field("reward", &DailyRewardSP::reward);
}

void DailyRewardSP::OnStart() {
    if (day > 0) SetReward(day, reward.volume, reward.currentNType);
}

void DailyRewardSP::SetReward(int rewardDay, const std::string& volume, int currentNType) {
    if (eng::Text* t = dayTxt.get()) t->text = fmt::format("DAY {}", rewardDay);
    // The index is checked before the cast to size_t. With three pictures 0 to 2 are valid; -1 or
    // 3 only logs a warning, and the amount is still written below.
    if (currentNType >= 0 && currentNType < static_cast<int>(imageType.size())) {
        if (eng::Image* image = imageType[static_cast<size_t>(currentNType)].get())
            image->gameObject().SetActive(true);
    } else {
        eng::Log::Warning("{}: no reward picture {} (the tile has {})", gameObject().Path(), currentNType,
                          imageType.size());
    }
    if (eng::Text* t = volumeTxt.get()) t->text = volume;
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::DailyRewardSP, "Tavrin::DailyRewardSP");
