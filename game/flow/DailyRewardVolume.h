#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/NamedEnum.h"

namespace eng {
class LoadContext;
}

namespace Tavrin {

enum class TypeOfAction {
    give = 0,
    unlock = 1,
};

// One day's reward as authored: what it is (`currentNType` picks the tile's picture), how much
// (`volume`, shown as it is written), the settings key it touches and whether it gives or unlocks.
struct DailyRewardVolume {
    std::string prefValue;
    std::string volume;
    int currentNType = 0;
    TypeOfAction rewardAction = TypeOfAction::give;

    friend bool operator==(const DailyRewardVolume&, const DailyRewardVolume&) = default;
};

}  // namespace Tavrin

namespace eng {

template <>
struct EnumNames<Tavrin::TypeOfAction> {
    static constexpr std::pair<std::string_view, Tavrin::TypeOfAction> names[] = {
        {"give", Tavrin::TypeOfAction::give}, {"unlock", Tavrin::TypeOfAction::unlock}};
};

// {"prefValue": "totalmoney", "volume": "100", "currentNType": 0, "rewardAction": "give"}; every
// member may be left out. A volume may be written as a number.
template <>
struct FieldTraits<Tavrin::DailyRewardVolume> {
    static void Read(const nlohmann::json& j, Tavrin::DailyRewardVolume& v, LoadContext& ctx);
    static nlohmann::json Write(const Tavrin::DailyRewardVolume& v);
};

}  // namespace eng
