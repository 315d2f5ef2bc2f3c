/*
 * Converts curves between JSON and KeyframeCurve for component fields. Read checks the whole
 * value, collects the keys in a local list and assigns the field at the very end, so an error on
 * the way leaves it untouched. Write produces the object form, which Read accepts again.
 */
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/KeyframeCurve.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/JsonNumber.h"

namespace eng {

// A curve as a component field: {"interpolation": "smooth", "keys": [[0, 1], [1, 0]]}, or just the
// key list (linear). A key is [time, value] or {"time", "value", "inTangent", "outTangent"}; keys
// must be in time order. On a bad curve the field keeps its default.
template <>
struct FieldTraits<KeyframeCurve> {
    static void Read(const nlohmann::json& j, KeyframeCurve& v, LoadContext& ctx) {
        CurveInterpolation interpolation = CurveInterpolation::Linear;
        // A bare list is itself the key list; for an object this is moved to its "keys" entry.
        const nlohmann::json* keys = &j;
        if (j.is_object()) {
            // Unknown names are refused, so a misspelt "interpolation" is reported instead of
            // quietly giving a linear curve.
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it.key() != "interpolation" && it.key() != "keys")
                    return ctx.Error("unknown curve key \"" + it.key() + "\" (interpolation, keys)");
            if (j.contains("interpolation")) {
                const auto& m = j["interpolation"];
                // A mode that is not a string becomes empty text and ends in the same error as an
                // unknown name.
                const std::string mode = m.is_string() ? m.get<std::string>() : std::string();
                if (mode == "linear")
                    interpolation = CurveInterpolation::Linear;
                else if (mode == "smooth")
                    interpolation = CurveInterpolation::Smooth;
                else if (mode == "constant")
                    interpolation = CurveInterpolation::Constant;
                else
                    return ctx.Error("curve interpolation must be \"linear\", \"smooth\" or \"constant\"");
            }
            if (!j.contains("keys")) return ctx.Error("a curve needs \"keys\"");
            keys = &j["keys"];
        }
        if (!keys->is_array() || keys->empty()) return ctx.Error("expected a non-empty list of curve keys");
        std::vector<Keyframe> out;
        for (const auto& k : *keys) {
            Keyframe key;
            if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number()) {
                // JsonFloat returns an optional, so it has to be tested before it is dereferenced
                // below.
                if (!JsonFloat(k[0]) || !JsonFloat(k[1]))
                    return ctx.Error("curve keys must be finite numbers");
                key.time = *JsonFloat(k[0]);
                key.value = *JsonFloat(k[1]);
            } else if (k.is_object() && k.contains("time") && k["time"].is_number() && k.contains("value") &&
                       k["value"].is_number()) {
                if (!JsonFloat(k["time"]) || !JsonFloat(k["value"]))
                    return ctx.Error("curve keys must be finite numbers");
                key.time = *JsonFloat(k["time"]);
                key.value = *JsonFloat(k["value"]);
                for (const char* t : {"inTangent", "outTangent"}) {
                    // A tangent left out stays NaN, which tells the KeyframeCurve constructor to
                    // work it out from the neighbours. Only the object form can give tangents; the
                    // two-number form leaves both automatic.
                    if (!k.contains(t)) continue;
                    if (!k[t].is_number())
                        return ctx.Error(std::string("curve key ") + t + " must be a number");
                    const auto f = JsonFloat(k[t]);
                    if (!f) return ctx.Error(std::string("curve key ") + t + ": " + BeyondFloatRange(k[t]));
                    (std::string(t) == "inTangent" ? key.inTangent : key.outTangent) = *f;
                }
            } else {
                return ctx.Error("expected a curve key [time, value] or {\"time\": t, \"value\": v}");
            }
            if (!std::isfinite(key.time) || !std::isfinite(key.value))
                return ctx.Error("curve keys must be finite numbers");
            // Equal times are allowed and make a jump: with [1, 0] followed by [1, 5] the value is
            // 5 from time 1 on. A key that goes back in time is an error here, although the
            // constructor would sort it.
            if (!out.empty() && key.time < out.back().time)
                return ctx.Error("curve keys must be in time order");
            out.push_back(key);
        }
        v = KeyframeCurve(std::move(out), interpolation);
    }

    // Writes the tangents the curve holds, which the constructor has already resolved. A key read
    // as [0, 1] therefore comes out with explicit numbers, and reading it back fixes those slopes
    // instead of deriving them again. The first and last keys get 0 where no tangent was given.
    static nlohmann::json Write(const KeyframeCurve& v) {
        nlohmann::json keys = nlohmann::json::array();
        for (const Keyframe& k : v.Keys())
            keys.push_back({{"time", k.time},
                            {"value", k.value},
                            {"inTangent", k.inTangent},
                            {"outTangent", k.outTangent}});
        // Any mode other than smooth or constant is written as linear, which is also what Read
        // assumes when none is named.
        const char* mode = v.Interpolation() == CurveInterpolation::Smooth     ? "smooth"
                           : v.Interpolation() == CurveInterpolation::Constant ? "constant"
                                                                               : "linear";
        return {{"interpolation", mode}, {"keys", keys}};
    }
};

}  // namespace eng
