#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace eng {

// JSON as the console prints and compares it: whole numbers without a fraction, floats in their
// shortest single-precision form (0.1, not 0.10000000149011612).
class JsonText {
public:
    static nlohmann::json Tidy(const nlohmann::json& value);
    // One line; invalid UTF-8 in strings is replaced rather than thrown.
    static std::string Dump(const nlohmann::json& value);
    // Equal, with numbers compared to a relative tolerance of 1e-4.
    static bool NearlyEqual(const nlohmann::json& a, const nlohmann::json& b);
};

}  // namespace eng
