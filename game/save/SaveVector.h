#pragma once
#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/math/Math.h"

namespace Tavrin {

// A place or a set of angles in a save: three finite numbers.
class SaveVector {
public:
    static nlohmann::json Write(const eng::Vector3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }
    // False, leaving `out` as it was, when `j` is not three finite numbers.
    static bool Read(const nlohmann::json& j, eng::Vector3& out) {
        if (!j.is_array() || j.size() != 3) return false;
        for (const auto& e : j)
            if (!e.is_number() || !std::isfinite(e.get<double>())) return false;
        out = eng::Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
        return true;
    }
};

}  // namespace Tavrin
