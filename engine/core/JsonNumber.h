#pragma once
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace eng {

// JSON numbers are range-checked before they are narrowed: converting an out-of-range double is
// undefined behaviour, and a whole number that wraps (4294967296 into an int) would pass any range
// check made afterwards.

// A number that fits a float; null otherwise (1e39 would become infinity).
inline std::optional<float> JsonFloat(const nlohmann::json& j) {
    if (!j.is_number()) return std::nullopt;
    const double d = j.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return std::nullopt;
    return static_cast<float>(d);
}

// What to say about a number that does not fit a float.
inline std::string BeyondFloatRange(const nlohmann::json& j) {
    return j.dump() + " is beyond a float's range";
}

// Whether `j` is a whole number at all (3 or 3.0), of whatever size.
inline bool IsJsonWholeNumber(const nlohmann::json& j) {
    if (j.is_number_integer()) return true;
    if (!j.is_number_float()) return false;
    const double d = j.get<double>();
    return std::isfinite(d) && d == std::trunc(d);
}

// A whole number (3 or 3.0) that fits T; null otherwise.
template <class T>
std::optional<T> JsonWhole(const nlohmann::json& j) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    using Wide = std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>;
    auto fit = [](auto n) -> std::optional<T> {
        if (std::cmp_less(n, std::numeric_limits<T>::min()) ||
            std::cmp_greater(n, std::numeric_limits<T>::max()))
            return std::nullopt;
        return static_cast<T>(static_cast<Wide>(n));
    };
    if (j.is_number_unsigned()) return fit(j.get<std::uint64_t>());
    if (j.is_number_integer()) return fit(j.get<std::int64_t>());
    if (!IsJsonWholeNumber(j)) return std::nullopt;
    const double d = j.get<double>();
    // 2^63 and 2^64 are exact in a double; the bounds keep the conversions below defined.
    if (d >= -9223372036854775808.0 && d < 9223372036854775808.0) return fit(static_cast<std::int64_t>(d));
    if (d >= 0 && d < 18446744073709551616.0) return fit(static_cast<std::uint64_t>(d));
    return std::nullopt;
}

// What to say about a value that is not a whole number fitting T.
template <class T>
std::string NotWholeOf(const nlohmann::json& j) {
    if (!IsJsonWholeNumber(j)) return "expected a whole number";
    return fmt::format("expected a whole number from {} to {}", +std::numeric_limits<T>::min(),
                       +std::numeric_limits<T>::max());
}

}  // namespace eng
