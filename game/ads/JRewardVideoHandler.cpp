/*
 * Sorts event strings by the markers found in them and runs the shared video callback for each one
 * that grants the reward.
 */
#include "game/ads/JRewardVideoHandler.h"

#include "engine/core/TypeRegistry.h"
#include "game/ads/JAllCalls.h"

bool JRewardVideoHandler::Grants(std::string_view e) {
    auto has = [e](std::string_view s) { return e.find(s) != std::string_view::npos; };
    // Tested first, so this marker grants even when the string also holds one refused below. A
    // plain REWARDAPPROVED loses to those.
    if (has("REWARDAPPROVEDINFO")) return true;
    if (has("LOADEDREWARDED") || has("LOADREWARDEDFAILED") || has("HIDDENREWARDED")) return false;
    return has("REWARDAPPROVED") || has("DISPLAYEDREWARDED");
}

bool JRewardVideoHandler::OnEvent(std::string_view event) {
    if (!Grants(event)) return false;
    JAllCalls::CallBackVideo();
    return true;
}

void JRewardVideoHandler::OnCreate() {
    instance = eng::Ref<JRewardVideoHandler>(this);
}

void JRewardVideoHandler::OnDestroy() {
    if (instance.get() == this) instance = {};
}

ENG_REGISTER_TYPE(JRewardVideoHandler, "JRewardVideoHandler");
