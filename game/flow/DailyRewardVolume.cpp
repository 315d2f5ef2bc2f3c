/*
 * Converts a daily-reward record from and to JSON. Read fills a copy member by member and stores
 * it only when no error was added on the way; Write puts out all four members.
 */
#include "game/flow/DailyRewardVolume.h"

#include <nlohmann/json.hpp>

#include "engine/core/LoadContext.h"

namespace eng {

void FieldTraits<Tavrin::DailyRewardVolume>::Read(const nlohmann::json& j, Tavrin::DailyRewardVolume& v,
                                                  LoadContext& ctx) {
    if (!j.is_object())
        return ctx.Error("expected an object with prefValue, volume, currentNType, rewardAction");
    // Read into a copy: a bad member leaves the authored record as it was.
    Tavrin::DailyRewardVolume out = v;
    // The list may already hold errors of other fields, so success means that the count has not
    // grown, not that it is zero.
    const size_t before = ctx.errors.size();
    const std::string field = ctx.field;
    for (const auto& [key, value] : j.items()) {
        // Messages name the member: "reward.currentNType: expected a whole number".
        ctx.field = field + "." + key;
        if (key == "prefValue") {
            FieldTraits<std::string>::Read(value, out.prefValue, ctx);
        } else if (key == "volume") {
            // A whole number becomes its decimal text, so 100 and "100" load alike.
            if (value.is_number_integer())
                out.volume = std::to_string(value.get<long long>());
            else
                FieldTraits<std::string>::Read(value, out.volume, ctx);
        } else if (key == "currentNType") {
            FieldTraits<int>::Read(value, out.currentNType, ctx);
        } else if (key == "rewardAction") {
            FieldTraits<Tavrin::TypeOfAction>::Read(value, out.rewardAction, ctx);
        } else {
            // The message itself names the unknown member, so the path goes back to the record.
            ctx.field = field;
            ctx.Error("unknown member \"" + key + "\" of a daily reward");
        }
    }
    // Restored for the caller, whose later messages would otherwise carry the last member's name.
    ctx.field = field;
    if (ctx.errors.size() == before) v = std::move(out);
}

nlohmann::json FieldTraits<Tavrin::DailyRewardVolume>::Write(const Tavrin::DailyRewardVolume& v) {
    return {{"prefValue", v.prefValue},
            {"volume", v.volume},
            {"currentNType", v.currentNType},
            {"rewardAction", FieldTraits<Tavrin::TypeOfAction>::Write(v.rewardAction)}};
}

}  // namespace eng
