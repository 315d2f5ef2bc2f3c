#include "engine/console/JsonText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace eng {

using json = nlohmann::json;

json JsonText::Tidy(const json& value) {
    switch (value.type()) {
        case json::value_t::number_float: {
            const double d = value.get<double>();
            if (!std::isfinite(d)) return value;
            if (d == std::trunc(d) && std::fabs(d) < 1e15) return static_cast<long long>(d);
            const float f = static_cast<float>(d);
            if (static_cast<double>(f) != d) return value;
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
            *r.ptr = '\0';
            return std::strtod(buf, nullptr);
        }
        case json::value_t::array: {
            json out = json::array();
            for (const auto& e : value) out.push_back(Tidy(e));
            return out;
        }
        case json::value_t::object: {
            json out = json::object();
            for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = Tidy(it.value());
            return out;
        }
        default:
            return value;
    }
}

std::string JsonText::Dump(const json& value) {
    return Tidy(value).dump(-1, ' ', false, json::error_handler_t::replace);
}

bool JsonText::NearlyEqual(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        return std::fabs(x - y) <= 1e-4 * std::max({1.0, std::fabs(x), std::fabs(y)});
    }
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!NearlyEqual(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !NearlyEqual(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

}  // namespace eng
