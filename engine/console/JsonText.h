#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace eng {

// JSON as the console reads, prints and compares it: whole numbers without a fraction, floats in
// their shortest single-precision form (0.1, not 0.10000000149011612).
class JsonText {
public:
    // Deeper values are refused: no field holds one, and walking them would exhaust the stack.
    static constexpr int kMaxDepth = 256;

    // A value typed at the console. False with a one-line reason when it is not JSON, nests deeper
    // than kMaxDepth or holds a number beyond a double's range.
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error);
    // True when arrays and objects nest deeper than `limit`; walks without recursion.
    static bool Deeper(const nlohmann::json& value, int limit = kMaxDepth);

    static nlohmann::json Tidy(const nlohmann::json& value);
    // One line; invalid UTF-8 in strings is replaced rather than thrown.
    static std::string Dump(const nlohmann::json& value);
    // Equal, with numbers compared to a relative tolerance of 1e-4. Values nested deeper than
    // kMaxDepth are never equal.
    static bool NearlyEqual(const nlohmann::json& a, const nlohmann::json& b);
};

}  // namespace eng
